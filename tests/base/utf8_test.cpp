#include "base/utf8.h"

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace paytrans {
namespace {

std::string Hex(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
    out += ' ';
  }
  return out;
}

// Each boundary of the one-, two-, three- and four-byte forms survives the
// way out and back, at the length the form has.
TEST(Utf8Test, EncodesAndDecodesEachLengthAtItsBounds) {
  struct Case {
    char32_t codePoint;
    std::size_t bytes;
  } cases[] = {{0x00, 1}, {0x7F, 1}, {0x80, 2}, {0x7FF, 2}, {0x800, 3}, {0xFFFF, 3}, {0x10000, 4}, {0x10FFFF, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
    std::string text = "x";
    AppendUtf8(text, c.codePoint);
    ASSERT_EQ(text.size(), 1 + c.bytes);
    std::size_t at = 1;
    EXPECT_EQ(NextCodePoint(text, at), c.codePoint);
    EXPECT_EQ(at, text.size());
    EXPECT_TRUE(IsUtf8(text));
  }
}

TEST(Utf8Test, StrictDecodingRefusesBrokenSequences) {
  struct Case {
    std::string_view text;
    std::optional<char32_t> codePoint;  // of the sequence at the start
    bool whole;                         // IsUtf8 of the whole text
  } cases[] = {
      {"Платёж", U'П', true},
      {"\xE2\x82\xAC", U'€', true},
      {"\xC0\x80", U'\0', true},      // overlong, but every byte is where it belongs
      {"\x80", std::nullopt, false},  // a continuation byte with no lead
      {"\xD1", std::nullopt, false},  // the text ends inside the sequence
      {"\xD1"
       "A",
       std::nullopt, false},                          // a byte that does not continue it
      {"\xF8\x88\x80\x80\x80", std::nullopt, false},  // no lead byte starts five bytes
      {"\xCF\xEB\xE0\xF2", std::nullopt, false},      // Windows-1251 "Плат"
      {"ok\xE2\x82", U'o', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.text));
    std::size_t at = 0;
    EXPECT_EQ(NextCodePoint(c.text, at), c.codePoint);
    if (!c.codePoint) {
      EXPECT_EQ(at, 0u);
    }
    EXPECT_EQ(IsUtf8(c.text), c.whole);
  }
}

TEST(Utf8Test, LengthAndPrefixCountCharactersNotBytes) {
  const std::string text = "Ёлка €5";
  EXPECT_EQ(Utf8Length(text), 7u);
  EXPECT_EQ(Utf8Prefix(text, 4), "Ёлка");
  EXPECT_EQ(Utf8Prefix(text, 6), "Ёлка €");
  EXPECT_EQ(Utf8Prefix(text, 0), "");
  EXPECT_EQ(Utf8Prefix(text, 100), text);
}

// Malformed text gets an answer too, the same one every time.
TEST(Utf8Test, LastCodePointOfWellFormedAndMalformedText) {
  struct Case {
    std::string_view text;
    char32_t last;
  } cases[] = {
      {"a", U'a'},
      {"сумма 5 €", U'€'},
      {"\xF0\x9F\x99\x82", U'🙂'},
      {"a\x80", U'a'},            // a stray continuation byte after ASCII: the ASCII character
      {"\x80", 0x80},             // a lone continuation byte: itself
      {"x\xD1", 0xD1},            // a lead byte at the very end: itself
      {"\xD1\x91\x91", 0x11451},  // one continuation byte too many: all of them folded in
      {"x\x80\x80\x80\x80", 0},   // four continuation bytes: the first taken as the lead
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Hex(c.text));
    EXPECT_EQ(LastCodePoint(c.text), c.last);
  }
}

}  // namespace
}  // namespace paytrans
