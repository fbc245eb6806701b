#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>

#include "startup/settings.h"

namespace paytrans {

// The settings window on Windows, drawn by user32 and comctl32 (the Qt
// window's twin, SettingsDialog), captioned "Настройки paytrans" in Russian:
// the exchange folder (chosen with "Выбрать...") with a line under it that
// says whether caption.DBF and detail.DBF are there; the database (a file,
// chosen with "Выбрать файл...", or host:path or host/port:path of a server);
// the user, the password (never shown) and whether the settings file keeps
// it. "Проверить подключение" attaches with the values entered and says, in
// the start-up's own words, what is wrong or that the connection works.
// "Сохранить" (also Enter) writes the settings file (SaveSettings: in one
// step, with an access list of the user's own) and closes the window; a
// value the file cannot keep, or a file that cannot be written, is said in
// the window, which stays. "Отмена" (also Esc and the close box) writes
// nothing. Blanks around the folder, the database and the user are dropped,
// as the settings file would drop them.
//
// The controls, for a program that drives the window: the window's class is
// "PaytransSettingsForm"; the fields and buttons have the control ids below.
inline constexpr int kSettingsFolderId = 201;
inline constexpr int kSettingsChooseFolderId = 202;
inline constexpr int kSettingsExchangeFilesId = 203;
inline constexpr int kSettingsDatabaseId = 204;
inline constexpr int kSettingsChooseDatabaseId = 205;
inline constexpr int kSettingsUserId = 206;
inline constexpr int kSettingsPasswordId = 207;
inline constexpr int kSettingsKeepPasswordId = 208;
inline constexpr int kSettingsCheckId = 209;
inline constexpr int kSettingsConnectionResultId = 210;
inline constexpr int kSettingsProblemId = 211;

// Shows the window, starting from `current` (the defaults on a first start),
// modal for `owner` (may be null), and returns once it is closed: the
// settings as saved into `file` (with the password entered or kept, whether
// or not the file keeps it), or nullopt when the user cancelled. With
// `passwordStored`, `current.password` is the one stored in the file: the
// password field starts empty and, left empty, keeps it. The common
// controls must be set up (InitCommonControlsEx). Throws Failure when
// Windows refuses to create the window.
std::optional<Settings> ShowSettingsForm(HWND owner, const Settings& current, bool passwordStored,
                                         const std::filesystem::path& file);

}  // namespace paytrans
