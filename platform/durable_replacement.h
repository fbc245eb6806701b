#pragma once

#include <filesystem>
#include <initializer_list>
#include <string_view>

namespace paytrans {

// Who may read and write the file that ReplaceDurably puts in place.
enum class NewFileAccess {
  // What the old file allowed, or the system's default for a new file (see
  // ReplaceDurably).
  kAsBefore,
  // Its owner alone, whatever the old file allowed; the owner is the user
  // who runs paytrans. POSIX: mode 0600, which leaves an inherited access
  // control list no effect. Windows: an access control list of its own for
  // that user, SYSTEM and Administrators (MakeOwnerOnly), not the folder's.
  kOwnerOnly,
};

// Puts a file of `parts`, written one after another, in place of the file
// `target` (an absolute path of the file itself, not of a link to it): the
// bytes go into a temporary file in the same folder, are flushed to disk,
// and the temporary file is renamed over `target`, so that a crash leaves
// either the old or the new file. Leaves no temporary file behind when it
// fails. Throws std::system_error.
// POSIX: with kAsBefore a replaced file keeps its owner, group, permission
// bits and access control list, and a new one gets 0666 less the umask; with
// kOwnerOnly the bytes are written only once the file is private. The folder
// is flushed after the rename.
// Windows: FlushFileBuffers, then a rename with POSIX semantics through the
// temporary file's handle (which replaces a file that other handles hold
// open, as paytrans's locks do), or where the system has none MoveFileExW
// with MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH (which does not).
// With kAsBefore the new file has the permissions it inherits from the
// folder: the old file's owner, attributes and own access control entries
// are not copied. With kOwnerOnly the bytes are written only once the file
// is private.
void ReplaceDurably(const std::filesystem::path& target, std::initializer_list<std::string_view> parts,
                    NewFileAccess access = NewFileAccess::kAsBefore);

// Whether ReplaceDurably can replace a file in `folder` while it is held
// open. POSIX: always. Windows: where renames with POSIX semantics work
// (Windows 10 1709 and later, on NTFS); not under wine, not on FAT, found
// out by trying it on two scratch files in `folder`.
bool ReplacesFilesHeldOpen(const std::filesystem::path& folder);

// Makes the renames and removals in `folder` survive a power cut. POSIX:
// fsync of the folder. Windows: nothing is done (a folder cannot be flushed
// there without administrator rights; renames are written through).
// Throws std::system_error.
void FlushFolder(const std::filesystem::path& folder);

}  // namespace paytrans
