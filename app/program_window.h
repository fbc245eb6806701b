#pragma once

// What the program asks of its window, which the build chooses: the Qt
// window (window/, joined by qt_window.cpp) or, in a build without Qt,
// catalogue_language.cpp with the native Windows window (native_window/,
// joined by native_window.cpp) on Windows and window_unavailable.cpp
// elsewhere.

#include "app/command_line.h"

namespace paytrans {

// Puts the program's own messages into the user's language: Russian when the
// system locale (LC_ALL, LC_MESSAGES, LANG) is Russian, or on Windows the
// user's display language, English otherwise; without the window from the
// catalogue the program carries (translations/). Installs the translation that
// Message::Localized uses; call once at start. The texts of the exchange
// files and of the status label are never translated.
void UseUserLanguage();

// Starts the program with its window: creates the application, the hidden
// main window, then the import session, whose run keeps its record (see
// RecordedJob). Without a settings file the settings window comes first;
// closed, the program ends with 1. A start-up error is shown in an error box;
// the Qt window shows itself, "Ждите!!!", once the settings are read, and
// then attaches the target, so that a slow server keeps no empty screen. Returns the exit code: 0 when the run
// succeeded (or never began), 1 after a start-up or run error, 2 when the program has no window. `argc` and `argv` must
// stay alive until it returns.
int RunWindow(const CommandLine& options, int& argc, char** argv);

// paytrans --settings: shows the settings window over the settings of
// `options.configFile` (or the user's usual ones) and saves them. Returns 0
// once they are saved, 1 when the user cancelled or the settings file cannot
// be read, 2 when the program has no window.
int RunSettingsWindow(const CommandLine& options, int& argc, char** argv);

}  // namespace paytrans
