/*
 * Gathers what decides whether a file can be replaced: its write permission, its links, its owner
 * and its folder, judged by the effective user and group.
 */
#include "platform/replaceable_file.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include <sys/stat.h>

namespace paytrans {

namespace {

std::string UserName(uid_t uid) {
  const passwd* entry = ::getpwuid(uid);
  return entry ? entry->pw_name : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
  const group* entry = ::getgrgid(gid);
  return entry ? entry->gr_name : std::to_string(gid);
}

bool InGroup(gid_t gid) {
  // Asked first because getgroups need not list the effective group.
  if (gid == ::getegid()) return true;
  // The first call only counts the groups; a failure, -1, becomes an empty list.
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
  return std::find(groups.begin(), groups.begin() + std::max(count, 0), gid) != groups.begin() + std::max(count, 0);
}

bool MayWrite(const std::filesystem::path& file, const struct stat& info) {
  // The permission check would let root through, so root is judged by the bits: 0444 gives false,
  // 0644 true.
  if (::geteuid() == 0) return (info.st_mode & 0222) != 0;
  return ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

std::optional<ReplaceableFile> ExamineReplaceable(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  ReplaceableFile facts;
  facts.writable = MayWrite(file, info);
  facts.names = info.st_nlink;
  // A user who owns the file and belongs to its group can give both to a new file, so nothing is
  // noted then.
  if (::geteuid() != 0 && (info.st_uid != ::geteuid() || !InGroup(info.st_gid)))
    facts.foreignOwner = FileOwner{UserName(info.st_uid), GroupName(info.st_gid)};
  // Adding a name to a folder takes both write and search permission.
  facts.folderWritable = ::faccessat(AT_FDCWD, file.parent_path().c_str(), W_OK | X_OK, AT_EACCESS) == 0;
  return facts;
}

}  // namespace paytrans
