#pragma once

#include <optional>
#include <string>

#include "startup/settings.h"

namespace paytrans {

// Asks the user, in a small window, for the password of `settings.user` on
// the database `settings.server`, the typing never shown. Returns what was
// entered (possibly empty), or nullopt when the user cancelled.
std::optional<std::string> AskPassword(const Settings& settings);

}  // namespace paytrans
