#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace paytrans {

// What the window offers when the settings file `settingsFile` is missing:
// a box in the user's language, captioned "paytrans", that says where the
// file goes and asks whether to copy the example settings `example` there
// and open them in an editor, No being the default. Yes makes the file's
// folder, copies the example, lets only the user read the copy
// (MakeOwnerOnly, since a password goes in) and starts `editor` on it
// (EditorCommandLine) without waiting; a step that fails says so in an
// error box. No leaves everything as it was. Returns the exit code, always
// 1: nothing was imported, and the run needs the settings first.
int OfferExampleSettings(const std::filesystem::path& settingsFile, const std::filesystem::path& example,
                         const std::optional<std::string>& editor);

// The command line that opens `file` in `editor` (a program's name or path,
// UTF-8), or in Notepad when there is none or it is empty: both quoted, as
// `"notepad.exe" "C:\Users\…\paytrans.ini"`.
std::wstring EditorCommandLine(const std::optional<std::string>& editor, const std::filesystem::path& file);

}  // namespace paytrans
