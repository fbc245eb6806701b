#pragma once

#include <string>

namespace paytrans {

// Who runs paytrans and where, for the run log and for messages, in UTF-8.
// The user: POSIX, the effective user's name (its number when it has none);
// Windows, GetUserNameW. The host: gethostname, or GetComputerNameW. Empty
// when the system does not tell.
std::string CurrentUserName();
std::string CurrentHostName();

// Whether the system has a group called `name` (POSIX); false on Windows,
// whose programs ask for no group.
bool GroupExists(const std::string& name);

}  // namespace paytrans
