#pragma once

#include <filesystem>
#include <optional>

#include "startup/settings.h"

namespace paytrans {

// Thrown when the user closed the settings window of a first start: the
// program then ends with exit code 1, shows no error box and has changed
// nothing.
struct SettingsDeclined {};

// The settings for a start with the native window: those LoadSettings finds
// for `configFile`. When there is no settings file at all, the settings
// window (ShowSettingsForm) sets them up first and saves them where
// LoadSettings looks; the password just entered serves this start even when
// the file does not keep it. Throws SettingsDeclined when the user cancels,
// Failure as LoadSettings does (a settings file that is there but wrong).
Settings NativeSettingsForStart(const std::optional<std::filesystem::path>& configFile);

// paytrans --settings on Windows: the settings window over the settings the
// user has now (the password not shown, kept when left empty), or over the
// defaults when there are none; Save writes them into the user's own
// settings file (OwnSettingsFilePath: %APPDATA%\paytrans\paytrans.ini).
// Returns 0 after Save, 1 after Cancel or when the settings file there
// cannot be read, which an error box explains.
int EditNativeSettings(const std::optional<std::filesystem::path>& configFile);

}  // namespace paytrans
