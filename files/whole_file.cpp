/*
 * Reads whole files into memory and replaces them whole, turning system and memory errors into
 * Failure messages that name the file as the caller gave it. Reading by path opens the file and
 * hands it to the overload for an open one, which does the work. Opening, reading and replacing go
 * through Files(), so a file system put in use there sees them.
 */
#include "files/whole_file.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <system_error>

#include "base/failure.h"
#include "files/file_system.h"
#include "platform/durable_replacement.h"
#include "platform/file_handle.h"

namespace paytrans {

namespace {

constexpr const char* kNotRead = PAYTRANS_TEXT("%1 could not be read: %2");
constexpr const char* kNotFoundIn = PAYTRANS_TEXT("%1 was not found in %2");
constexpr const char* kNotSavedIn = PAYTRANS_TEXT("%1 could not be saved in %2: %3");
constexpr const char* kNoMemory = PAYTRANS_TEXT(
    "not enough memory to read %1 (%2 MB): paytrans reads the whole file at once. Close other programs, or give "
    "paytrans more memory, then start paytrans again.");

// A size in whole megabytes, rounded up: what a user compares with the memory
// a system shows.
std::uint64_t Megabytes(std::uint64_t bytes) { return (bytes + (1u << 20) - 1) >> 20; }

std::string NameOf(const std::filesystem::path& path) { return path.filename().string(); }

// Made absolute first, because a bare name such as "a.dat" has an empty parent and the message
// would name no folder. When that fails, the path is used as given.
std::string FolderOf(const std::filesystem::path& path) {
  std::error_code ignored;
  const auto absolute = std::filesystem::absolute(path, ignored);
  return (absolute.empty() ? path : absolute).parent_path().string();
}

}  // namespace

FileBytes ReadWholeFile(const std::filesystem::path& path) {
  const auto unreadable = [&](const std::error_code& error) {
    return Failure(Message::Of(kNotRead, NameOf(path), SystemMessage(error)));
  };
  std::error_code error;
  const FileHandle file = Files().Open(path, FileHandle::Access::kRead, error);
  if (error) {
    // A missing file gets its own message with the folder, since a wrong folder is the likely
    // thing for the user to check.
    if (IsMissingFile(error)) throw Failure(Message::Of(kNotFoundIn, NameOf(path), FolderOf(path)));
    throw unreadable(error);
  }
  return ReadWholeFile(file, path);
}

FileBytes ReadWholeFile(const FileHandle& file, const std::filesystem::path& path) {
  try {
    // Thrown as a system error so that a folder ends in the same "could not be read" message as a
    // failed read, through the catch below.
    if (file.IsFolder()) throw std::system_error(std::make_error_code(std::errc::is_a_directory));
    const std::uint64_t size = file.Size();
    FileBytes bytes;
    try {
      // The size is taken once, so bytes appended later are not read. The allocator leaves these
      // bytes uninitialised, which is why the vector is cut afterwards to what was really read: of
      // 1000 bytes expected and 900 read, 900 stay.
      bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
      throw Failure(Message::Of(kNoMemory, NameOf(path), Megabytes(size)));
    } catch (const std::length_error&) {
      throw Failure(Message::Of(kNoMemory, NameOf(path), Megabytes(size)));
    }
    // A file that shrank while it was read comes as far as it goes; the
    // caller judges what it got.
    bytes.resize(Files().ReadAt(file, 0, bytes.data(), bytes.size()));
    return bytes;
  } catch (const std::system_error& failure) {
    throw Failure(Message::Of(kNotRead, NameOf(path), SystemMessage(failure.code())));
  }
}

std::string CopyOfFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  try {
    return std::string(bytes);
  } catch (const std::bad_alloc&) {
    // Megabytes rounds up, so 1048577 bytes are shown as 2 MB and even a tiny file never as 0 MB.
    throw Failure(Message::Of(kNoMemory, NameOf(path), Megabytes(bytes.size())));
  }
}

void ReplaceFile(const std::filesystem::path& path, std::initializer_list<std::string_view> parts,
                 NewFileAccess access) {
  std::error_code ignored;
  std::filesystem::path target = std::filesystem::absolute(path, ignored);
  // With an error code, absolute gives an empty path on failure; the path as given is then still
  // usable.
  if (target.empty()) target = path;
  // Replace what a link points to, not the link itself.
  if (std::filesystem::is_symlink(target, ignored)) {
    // Resolving the whole chain of links puts the temporary file beside the real file, which the
    // rename needs, as it cannot cross file systems. If it cannot be resolved, the target stays as
    // it was.
    const auto resolved = std::filesystem::canonical(target, ignored);
    if (!resolved.empty()) target = resolved;
  }
  try {
    Files().Replace(target, parts, access);
  } catch (const std::system_error& error) {
    throw Failure(Message::Of(kNotSavedIn, NameOf(path), FolderOf(path), SystemMessage(error.code())));
  }
}

}  // namespace paytrans
