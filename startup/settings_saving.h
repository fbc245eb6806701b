#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/message.h"
#include "startup/settings.h"

namespace paytrans {

// What keeps `settings` from being saved so that ParseSettings reads them
// back the same, or nullopt: an empty exchange folder, database or user, a
// line break in a value, a value that starts or ends with a blank (the file
// drops those). The message names the field of the settings window.
std::optional<Message> UnsavableSetting(const Settings& settings);

// The text of a settings file that ParseSettings reads back as `settings`:
// [1c] path (and record_locks when they are not the usual ones), [tolm]
// server and user, the password when `keepPassword` and there is one, and
// timeout when it is not the usual one.
// `settings` must pass UnsavableSetting.
std::string SettingsText(const Settings& settings, bool keepPassword);

// Saves `settings` as SettingsText writes them into `file`, making its folder
// first; the file is readable by its owner alone (mode 600) and replaced in
// one step, so that it is never seen half written (see ReplaceFile). Throws
// Failure with UnsavableSetting's message (the password is not looked at when
// the file does not keep it), or naming the folder or file that
// could not be written and why.
void SaveSettings(const Settings& settings, bool keepPassword, const std::filesystem::path& file);

}  // namespace paytrans
