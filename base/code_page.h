#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace paytrans {

// The single-byte code pages that the exchange files and the target database
// use for Cyrillic text.
enum class CodePage { kWindows1251, kCp866 };

// Decodes single-byte text into UTF-8. Every byte decodes; a byte the code
// page leaves undefined becomes U+FFFD.
std::string DecodeToUtf8(std::string_view bytes, CodePage page);

// Encodes UTF-8 text into the code page; nullopt when the text is not valid
// UTF-8 or holds a character the code page cannot represent.
std::optional<std::string> EncodeFromUtf8(std::string_view text, CodePage page);

// Whether the character that `byte` stands for in `from` exists in `to`
// (always for ASCII; never for a byte that `from` leaves undefined).
bool ByteFitsCodePage(unsigned char byte, CodePage from, CodePage to);

}  // namespace paytrans
