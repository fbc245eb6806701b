#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace paytrans {

// The owner of a file, by name (or number where it has no name).
struct FileOwner {
  std::string user;
  std::string group;
};

// What the system tells of a file that paytrans is to replace, judged for
// the user who runs paytrans.
struct ReplaceableFile {
  // The user may write the file. POSIX: root only where some write
  // permission bit is set, since a file without one was made read-only on
  // purpose. Windows: the read-only attribute is not set.
  bool writable = true;
  // How many names (hard links) the file has.
  std::uint64_t names = 1;
  // POSIX: the file's owner and group when the user, not being root, cannot
  // give them to a new file. Windows: never (the owner is not copied there).
  std::optional<FileOwner> foreignOwner;
  // The user may put files into the file's folder. Windows: not examined,
  // always true (the rename tells).
  bool folderWritable = true;
};

// Examines the regular file `file` (a path with no links left in it).
// Nothing when it is no regular file or cannot be examined.
std::optional<ReplaceableFile> ExamineReplaceable(const std::filesystem::path& file);

}  // namespace paytrans
