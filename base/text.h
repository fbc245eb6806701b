#pragma once

#include <string>
#include <string_view>

namespace paytrans {

// Rules on plain text that several layers share. Each caller names the
// characters it counts as blank, since each kind of text has its own.

// `text` without the characters of `drop` at its end.
std::string_view TrimRight(std::string_view text, std::string_view drop);

// `text` without the characters of `drop` at either end; empty when it holds
// nothing else.
std::string_view Trim(std::string_view text, std::string_view drop);

// Case folding of the ASCII letters A-Z and a-z only, whatever the process
// locale: every other byte, UTF-8 included, stays as it is.
char AsciiLower(char c);
char AsciiUpper(char c);
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

// Whether two texts are the same but for the case of ASCII letters.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace paytrans
