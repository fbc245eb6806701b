/*
 * Asks the system for the user, host and group names.
 */
#include "platform/user_names.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace paytrans {

std::string CurrentUserName() {
  if (const passwd* entry = ::getpwuid(::geteuid())) return entry->pw_name;
  return std::to_string(::geteuid());
}

std::string CurrentHostName() {
  char name[256] = {};
  // One byte less than the array is offered, so a name cut short still ends in a zero.
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

bool GroupExists(const std::string& name) { return ::getgrnam(name.c_str()) != nullptr; }

}  // namespace paytrans
