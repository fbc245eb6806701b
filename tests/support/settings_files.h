#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "startup/settings.h"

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
// making its folder first.
inline void WriteFile(const std::filesystem::path& file, const std::string& text, std::filesystem::perms mode) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
  std::filesystem::permissions(file, mode);
}

inline constexpr auto kPrivate = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
inline constexpr auto kReadable = kPrivate | std::filesystem::perms::group_read | std::filesystem::perms::others_read;

}  // namespace paytrans::test_support
