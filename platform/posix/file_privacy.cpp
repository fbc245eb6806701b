/*
 * Checks and sets a file's permission bits, so that a file can be kept to its owner.
 */
#include "platform/file_privacy.h"

#include <system_error>

namespace paytrans {

bool OthersCanRead(const std::filesystem::path& file) {
  using std::filesystem::perms;
  const auto status = std::filesystem::status(file);
  // status() reports a missing file as a kind of status and does not throw, so that case is turned
  // into an exception here.
  if (!std::filesystem::exists(status))
    throw std::filesystem::filesystem_error("the permissions of a missing file", file,
                                            std::make_error_code(std::errc::no_such_file_or_directory));
  const auto mode = status.permissions();
  // Write permission counts as well as read. 0640 leaves 0040 and gives true; 0600 and 0711 leave
  // nothing and give false.
  const auto others = perms::group_read | perms::group_write | perms::others_read | perms::others_write;
  return (mode & others) != perms::none;
}

void MakeOwnerOnly(const std::filesystem::path& file) {
  using std::filesystem::perms;
  std::filesystem::permissions(file, perms::owner_read | perms::owner_write, std::filesystem::perm_options::replace);
}

}  // namespace paytrans
