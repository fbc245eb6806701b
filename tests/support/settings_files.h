#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "startup/settings.h"
#include "tests/support/file_readers.h"

namespace paytrans::test_support {

// An environment of just `values`, for LoadSettings.
inline EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> values) {
  return [values](const char* name) -> std::optional<std::string> {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

// Writes a settings file `file` of `text` with the permissions `mode`,
// making its folder first. On Windows, where the bits only say whether the
// file is read-only, a mode that lets others read lets Everyone read the
// file, and any other mode makes a file that is its owner's alone
// (WriteOwnerOnlyFile).
inline void WriteFile(const std::filesystem::path& file, const std::string& text, std::filesystem::perms mode) {
  std::filesystem::create_directories(file.parent_path());
#ifdef _WIN32
  using std::filesystem::perms;
  std::filesystem::remove(file);
  if ((mode & (perms::group_read | perms::others_read)) == perms::none) {
    WriteOwnerOnlyFile(file, text);
    return;
  }
  std::ofstream(file) << text;
  LetEveryoneRead(file);
#else
  std::ofstream(file) << text;
  std::filesystem::permissions(file, mode);
#endif
}

inline constexpr auto kPrivate = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
inline constexpr auto kReadable = kPrivate | std::filesystem::perms::group_read | std::filesystem::perms::others_read;

}  // namespace paytrans::test_support
