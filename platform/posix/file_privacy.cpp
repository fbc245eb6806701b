#include "platform/file_privacy.h"

namespace paytrans {

bool OthersCanRead(const std::filesystem::path& file) {
  using std::filesystem::perms;
  const auto mode = std::filesystem::status(file).permissions();
  const auto others = perms::group_read | perms::group_write | perms::others_read | perms::others_write;
  return (mode & others) != perms::none;
}

void MakeOwnerOnly(const std::filesystem::path& file) {
  using std::filesystem::perms;
  std::filesystem::permissions(file, perms::owner_read | perms::owner_write, std::filesystem::perm_options::replace);
}

}  // namespace paytrans
