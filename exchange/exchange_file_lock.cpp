#include "exchange/exchange_file_lock.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "base/failure.h"

namespace paytrans {

namespace {

constexpr const char* kInFolder = PAYTRANS_TEXT("%1 in %2");
constexpr const char* kReadOnly = PAYTRANS_TEXT(
    "%1 is read-only for paytrans (user %2). paytrans removes the documents it imports from this file, so it must be "
    "able to write it: make %3 writable for %2 (for instance chmod u+w), then start paytrans again.");
constexpr const char* kHardLinks = PAYTRANS_TEXT(
    "%1 has %2 names (hard links). paytrans replaces the file when it removes imported documents, and the other names "
    "would keep them: make it one file (a symbolic link may point to it), then start paytrans again.");
constexpr const char* kOwner = PAYTRANS_TEXT(
    "%1 belongs to %2:%3, which paytrans (user %4) cannot give the file it puts in its place. Start paytrans as %2 or "
    "as root.");
constexpr const char* kFolderReadOnly = PAYTRANS_TEXT(
    "The folder %1 cannot be written by paytrans (user %2), which puts the finished %3 there: make the folder writable "
    "for %2, then start paytrans again.");
constexpr const char* kNotFoundIn = PAYTRANS_TEXT("%1 was not found in %2");
constexpr const char* kCannotWrite = PAYTRANS_TEXT("%1 cannot be written by paytrans: %2");
constexpr const char* kLockedByOther = PAYTRANS_TEXT(
    "%1 is being written by another program, which holds a lock on it. Wait until it has finished, then start "
    "paytrans again.");

Message InFolder(const std::filesystem::path& file) {
  std::error_code ignored;
  const auto absolute = std::filesystem::absolute(file, ignored);
  return Message::Of(kInFolder, file.filename().string(), (absolute.empty() ? file : absolute).parent_path().string());
}

std::string UserName(uid_t uid) {
  const passwd* entry = ::getpwuid(uid);
  return entry ? entry->pw_name : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
  const group* entry = ::getgrgid(gid);
  return entry ? entry->gr_name : std::to_string(gid);
}

bool InGroup(gid_t gid) {
  if (gid == ::getegid()) return true;
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
  return std::find(groups.begin(), groups.begin() + std::max(count, 0), gid) != groups.begin() + std::max(count, 0);
}

// Root may write any file, but a file without a single write bit was made
// read-only on purpose.
bool MayWrite(const std::filesystem::path& file, const struct stat& info) {
  if (::geteuid() == 0) return (info.st_mode & 0222) != 0;
  return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

bool TryLock(int descriptor) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;
  if (::fcntl(descriptor, F_OFD_SETLK, &whole) == 0) return true;
  if (errno == EAGAIN || errno == EACCES) return false;
  // A file system that keeps no locks (ENOLCK, EINVAL): there is no lock to
  // respect, and the checks of the file's contents still hold.
  return true;
}

}  // namespace

void CheckReplaceable(const std::filesystem::path& file) {
  std::error_code error;
  const auto real = std::filesystem::canonical(file, error);
  if (error) return;
  struct stat info {};
  if (::stat(real.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const Message where = InFolder(file);
  const std::string user = UserName(::geteuid());
  if (!MayWrite(real, info)) throw Failure(Message::Of(kReadOnly, where, user, real.string()));
  if (info.st_nlink > 1) throw Failure(Message::Of(kHardLinks, where, std::to_string(info.st_nlink)));
  const bool root = ::geteuid() == 0;
  if (!root && (info.st_uid != ::geteuid() || !InGroup(info.st_gid)))
    throw Failure(Message::Of(kOwner, where, UserName(info.st_uid), GroupName(info.st_gid), user));
  const auto folder = real.parent_path();
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    throw Failure(Message::Of(kFolderReadOnly, folder.string(), user, file.filename().string()));
}

ExchangeFileLock ExchangeFileLock::Acquire(const std::filesystem::path& file, std::chrono::milliseconds patience) {
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (descriptor < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      std::error_code ignored;
      const auto absolute = std::filesystem::absolute(file, ignored);
      throw Failure(Message::Of(kNotFoundIn, file.filename().string(),
                                (absolute.empty() ? file : absolute).parent_path().string()));
    }
    throw Failure(Message::Of(kCannotWrite, InFolder(file), std::strerror(errno)));
  }
  ExchangeFileLock lock(descriptor);
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  while (!TryLock(descriptor)) {
    if (std::chrono::steady_clock::now() >= giveUp) throw Failure(Message::Of(kLockedByOther, InFolder(file)));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return lock;
}

ExchangeFileLock& ExchangeFileLock::operator=(ExchangeFileLock&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = other.descriptor_;
    other.descriptor_ = -1;
  }
  return *this;
}

ExchangeFileLock::~ExchangeFileLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace paytrans
