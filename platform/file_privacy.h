#pragma once

#include <filesystem>

namespace paytrans {

// Whether users other than the file's owner may read (POSIX: or write) the
// file `file`, as its permissions say. POSIX: any group or others read or
// write bit. Windows: a missing access control list (everyone may do
// anything), or an entry that allows reading to Everyone, Authenticated
// Users, Users or Guests (see DaclLetsOthersRead); the owner, SYSTEM and
// Administrators do not count. Throws std::system_error when the
// permissions cannot be read.
bool OthersCanRead(const std::filesystem::path& file);

// Lets only the file's owner at `file`: POSIX, mode 0600; Windows, an access
// control list of its own, not inherited from the folder, giving full access
// to the current user, SYSTEM and Administrators. Throws std::system_error.
void MakeOwnerOnly(const std::filesystem::path& file);

}  // namespace paytrans
