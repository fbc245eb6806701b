#pragma once

#include <filesystem>
#include <optional>

#include "startup/settings.h"

namespace paytrans {

// Thrown when the user declined to start: closed the settings window of a
// first start or the password prompt. The program then ends with exit code
// 1, shows no error box and has changed nothing.
struct StartDeclined {};

// The settings for a start with the window (the application must exist):
// those LoadSettings finds for `configFile`. When there is no settings file
// at all, the settings window (SettingsDialog) sets them up first and saves
// them where LoadSettings looks. When they give no password for a database
// server (neither the file nor ISC_PASSWORD), the user is asked for it.
// Throws StartDeclined when the user cancels either, Failure as LoadSettings
// does (a settings file that is there but wrong).
Settings SettingsForWindowStart(const std::optional<std::filesystem::path>& configFile);

// paytrans --settings (the application must exist): the settings window over
// the settings the user has now (the password not shown, kept when left
// empty), or over the defaults when there are none; Save writes them into the
// user's own settings file (OwnSettingsFilePath). Returns 0 after Save, 1
// after Cancel or when the settings file there cannot be read, which an error
// box explains.
int EditSettings(const std::optional<std::filesystem::path>& configFile);

}  // namespace paytrans
