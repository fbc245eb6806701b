#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace paytrans {

// UTF-8 as the program reads and writes it. A sequence is a lead byte (0xxxxxxx
// for one byte, 110xxxxx for two, 1110xxxx for three, 11110xxx for four)
// followed by that many continuation bytes minus one, each 10xxxxxx.

// Appends the UTF-8 form of `codePoint` to `out`: one byte below U+0080, two
// below U+0800, three below U+10000, four otherwise.
void AppendUtf8(std::string& out, char32_t codePoint);

// Decodes the sequence that starts at text[at] (at < text.size()) and moves
// `at` past it. nullopt, with `at` left as it was, when the byte there is not
// a lead byte or the text ends or holds a byte other than a continuation byte
// before the sequence is complete. The bits are taken as they are: an
// overlong form or a surrogate decodes to its number.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at);

// Whether the whole text is a run of sequences that NextCodePoint decodes.
bool IsUtf8(std::string_view text);

// The number of characters in UTF-8 text: the bytes that are not continuation
// bytes.
std::size_t Utf8Length(std::string_view text);

// The first `characters` characters of UTF-8 text (all of it when shorter):
// the text up to its (characters + 1)-th byte that is not a continuation byte.
std::string Utf8Prefix(std::string_view text, std::size_t characters);

// The code point that ends a non-empty text. It is read from the last byte
// that is not a continuation byte, looking back at most three bytes, to the
// end: a lead byte below 0x80 or standing alone gives its own value; otherwise
// the lead byte's payload bits (3 for 0xF0 and above, 4 from 0xE0, 5 from 0xC0)
// followed by 6 bits of each byte after it. When the last four bytes (or the
// whole text, when shorter) are all continuation bytes, the first of them
// counts as a lead byte with 6 payload bits. So malformed text still gives one
// stable answer: "a\x80" ends in 'a', and a lone "\x80" in 0x80.
char32_t LastCodePoint(std::string_view text);

}  // namespace paytrans
