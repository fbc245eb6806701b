#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

namespace paytrans {

// Asks the user, in Windows' own Save As dialog owned by `owner`, where to
// save a CSV file: `title` on the dialog, `suggested` as the file name it
// offers, `filterName` for the *.csv filter; ".csv" is added to a name
// without an extension, and replacing a file is confirmed first. Returns the
// file chosen, or nullopt when the user cancelled.
std::optional<std::filesystem::path> AskCsvFileToSave(HWND owner, const std::wstring& title,
                                                      const std::wstring& suggested, const std::wstring& filterName);

}  // namespace paytrans
