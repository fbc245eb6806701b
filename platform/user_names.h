#pragma once

#include <string>

namespace paytrans {

// Who runs paytrans and where, for the run log and for messages, in UTF-8.
// The user: POSIX, the effective user's name (its number when it has none);
// Windows, GetUserNameW. The host: gethostname, or GetComputerNameW. Empty
// when the system does not tell.
std::string CurrentUserName();
std::string CurrentHostName();

}  // namespace paytrans
