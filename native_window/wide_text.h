#pragma once

#include <string>

namespace paytrans {

// The program's UTF-8 texts as Windows' UTF-16 and back; an invalid
// sequence becomes U+FFFD.
std::wstring WideText(const std::string& utf8);
std::string Utf8Text(const std::wstring& wide);

// `text` with each line break "\n" made the "\r\n" Windows' edit controls
// and clipboard expect; a "\r\n" already there stays as it is.
std::wstring WithWindowsLineBreaks(const std::wstring& text);

}  // namespace paytrans
