#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_bytes_allocator.h"
#include "platform/durable_replacement.h"
#include "platform/file_handle.h"

namespace paytrans {

// The bytes of a whole file in memory.
using FileBytes = std::vector<char, FileBytesAllocator<char>>;

// Reads the whole file at `path` in one go. Throws Failure "<name> was not
// found in <folder>" when it does not exist, "<name> could not be read:
// <system error>" when it cannot be read (a folder, no permission).
FileBytes ReadWholeFile(const std::filesystem::path& path);

// Reads the whole file open in `file`, which was opened as `path`. Throws
// Failure "<name> could not be read: <system error>", and "not enough memory
// to read <name> (<n> MB): ..." when the memory for it cannot be had.
FileBytes ReadWholeFile(const FileHandle& file, const std::filesystem::path& path);

// A copy of `bytes`, what was read of the file at `path`, for a reader that
// keeps the file as read beside the changes it makes. Throws Failure "not
// enough memory to read <name> (<n> MB): ..." when the memory for it cannot
// be had.
std::string CopyOfFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Replaces the file at `path` (or the file a link there points to) with
// `parts` written one after another: into a temporary file in the same folder,
// flushed to disk, renamed over the old file, and the folder flushed, so that
// a crash leaves either the old or the new file. A replaced file keeps its
// owner, group, permission bits and access control list (when it has one);
// a new one gets 0666 less the umask; with NewFileAccess::kOwnerOnly either
// is readable by its owner alone (see ReplaceDurably). Throws Failure "<name> could not be
// saved in <folder>: <system error>" (for instance when the owner cannot be
// kept) and leaves no temporary file behind.
void ReplaceFile(const std::filesystem::path& path, std::initializer_list<std::string_view> parts,
                 NewFileAccess access = NewFileAccess::kAsBefore);

}  // namespace paytrans
