/*
 * Works on a folder through an open descriptor: entries are named relative to it, so the calls
 * keep reaching the same folder even if its path is renamed or replaced meanwhile. Opening an
 * entry and asking for its facts do not follow a link at its name. Calls that take an error code
 * set or clear it each time; Facts, Names and Flush throw instead. The stored path only
 * accompanies the descriptor and is not used to reach entries.
 */
#include "platform/folder_handle.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <sys/stat.h>

namespace paytrans {

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

EntryFacts FactsFrom(const struct stat& info) {
  EntryFacts facts;
  facts.kind = S_ISREG(info.st_mode)   ? EntryFacts::Kind::kFile
               : S_ISDIR(info.st_mode) ? EntryFacts::Kind::kFolder
               : S_ISLNK(info.st_mode) ? EntryFacts::Kind::kLink
                                       : EntryFacts::Kind::kOther;
  facts.owner = info.st_uid;
  facts.group = info.st_gid;
  // Keeps the permission, setuid, setgid and sticky bits and drops the file type: 0100640 becomes
  // 0640.
  facts.mode = info.st_mode & 07777;
  facts.links = info.st_nlink;
  facts.device = info.st_dev;
  facts.identity = info.st_ino;
  return facts;
}

mode_t FileMode(NewEntryAccess access) { return access == NewEntryAccess::kOwnerOnly ? 0600 : 0660; }
// A folder needs the execute bits to be entered, hence 0700 and 0770 against 0600 and 0660 for
// files. The umask may still take bits away from either.
mode_t FolderMode(NewEntryAccess access) { return access == NewEntryAccess::kOwnerOnly ? 0700 : 0770; }

}  // namespace

// Follows a link at the end of `path`, unlike OpenFolder, which refuses one at `name`.
FolderHandle FolderHandle::Open(const std::filesystem::path& path, std::error_code& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  error = fd < 0 ? LastError() : std::error_code();
  return fd < 0 ? FolderHandle() : FolderHandle(fd, path);
}

FolderHandle::FolderHandle(FolderHandle&& other) noexcept
    : native_(std::exchange(other.native_, -1)), path_(std::move(other.path_)) {}

FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
  if (this != &other) {
    // The folder held so far is closed first, or its descriptor would leak.
    if (native_ >= 0) ::close(native_);
    native_ = std::exchange(other.native_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

FolderHandle::~FolderHandle() {
  if (native_ >= 0) ::close(native_);
}

bool FolderHandle::IsOpen() const { return native_ >= 0; }

EntryFacts FolderHandle::Facts() const {
  struct stat info {};
  if (::fstat(native_, &info) != 0) throw std::system_error(LastError());
  return FactsFrom(info);
}

EntryFacts FolderHandle::FactsOf(const FileHandle& file) {
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) throw std::system_error(LastError());
  return FactsFrom(info);
}

// Three outcomes: facts; nothing with a clear error, when there is no such entry; nothing with an
// error set, when the entry could not be examined. A link is described itself, not its target.
std::optional<EntryFacts> FolderHandle::FactsOf(const std::string& name, std::error_code& error) const {
  struct stat info {};
  error.clear();
  if (::fstatat(native_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return FactsFrom(info);
  if (errno != ENOENT) error = LastError();
  return std::nullopt;
}

std::vector<std::string> FolderHandle::Names() const {
  // A fresh open of the same folder has a reading position of its own, so each call lists from the
  // start. The stream takes this descriptor over and closedir closes it, while native_ stays open.
  const int copy = ::openat(native_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) throw std::system_error(LastError());
  DIR* listing = ::fdopendir(copy);
  if (listing == nullptr) {
    // Saved before close, which may change errno.
    const std::error_code error = LastError();
    ::close(copy);
    throw std::system_error(error);
  }
  std::vector<std::string> names;
  // readdir returns null both at the end and on failure; only errno, cleared beforehand, tells
  // them apart.
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // Read before closedir can change it.
  const int failed = errno;
  ::closedir(listing);
  if (failed != 0) throw std::system_error(failed, std::generic_category());
  return names;
}

FileHandle FolderHandle::OpenFile(const std::string& name, FileHandle::Access access, std::error_code& error) const {
  // O_NOFOLLOW makes a link at `name` fail the open. O_NONBLOCK lets the open of a pipe return at
  // once, so that its kind can be checked next.
  const int flags = (access == FileHandle::Access::kRead ? O_RDONLY : O_RDWR) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
  const int fd = ::openat(native_, name.c_str(), flags);
  error = fd < 0 ? LastError() : std::error_code();
  FileHandle file(fd);
  // Checked on the open descriptor, so the answer holds for the very file opened, whatever the
  // name leads to by now. Anything but a regular file, a pipe or device included, is reported as
  // is_a_directory, and `file` closes it on return.
  if (fd >= 0 && FactsOf(file).kind != EntryFacts::Kind::kFile) {
    error = std::make_error_code(std::errc::is_a_directory);
    return FileHandle();
  }
  // O_NONBLOCK only kept a planted pipe from holding the open up.
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return file;
}

FileHandle FolderHandle::CreateNewFile(const std::string& name, NewEntryAccess access, std::error_code& error) const {
  // O_EXCL refuses any existing entry, a link too, so the file returned is new and empty.
  const int fd = ::openat(native_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, FileMode(access));
  error = fd < 0 ? LastError() : std::error_code();
  return FileHandle(fd);
}

FolderHandle FolderHandle::OpenFolder(const std::string& name, std::error_code& error) const {
  const int fd = ::openat(native_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  error = fd < 0 ? LastError() : std::error_code();
  return fd < 0 ? FolderHandle() : FolderHandle(fd, path_ / name);
}

void FolderHandle::MakeFolder(const std::string& name, NewEntryAccess access, std::error_code& error) const {
  error = ::mkdirat(native_, name.c_str(), FolderMode(access)) == 0 ? std::error_code() : LastError();
}

// An existing file called `to` is replaced in one step; both names lie in this folder.
void FolderHandle::Rename(const std::string& from, const std::string& to, std::error_code& error) const {
  error = ::renameat(native_, from.c_str(), native_, to.c_str()) == 0 ? std::error_code() : LastError();
}

// Without AT_REMOVEDIR a folder is refused, and a link is removed rather than its target.
void FolderHandle::Remove(const std::string& name, std::error_code& error) const {
  error = ::unlinkat(native_, name.c_str(), 0) == 0 ? std::error_code() : LastError();
}

void FolderHandle::RemoveFolder(const std::string& name, std::error_code& error) const {
  // Succeeds only for an empty folder.
  error = ::unlinkat(native_, name.c_str(), AT_REMOVEDIR) == 0 ? std::error_code() : LastError();
}

// Puts the folder's entries on the disk, so that names created, renamed or removed in it last
// through a crash; flushing a file does not promise that for its name.
void FolderHandle::Flush() const {
  if (::fsync(native_) != 0) throw std::system_error(LastError());
}

// ELOOP is how an open with O_NOFOLLOW fails on a link, as in OpenFile.
bool IsLinkAtName(const std::error_code& error) { return error == std::errc::too_many_symbolic_link_levels; }

std::uint32_t CurrentUserNumber() { return ::geteuid(); }

bool RunsAsAdministrator() { return ::geteuid() == 0; }

std::string UserNameOf(std::uint32_t owner) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::string buffer(4096, '\0');
  // Success with a null `found` means the user has no entry. That, or a failed lookup, gives the
  // number as text.
  if (::getpwuid_r(owner, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) return found->pw_name;
  return std::to_string(owner);
}

}  // namespace paytrans
