/*
 * Converts text between UTF-8 and two single-byte code pages, and tells which bytes of one page
 * have a counterpart in the other. Bytes below 0x80 mean the same everywhere, so the tables cover
 * only the upper half: index i stands for byte 0x80 + i. Decoding reads the tables directly;
 * encoding and the fit test use reverse maps made from the same tables on first use. The last two
 * functions count and cut UTF-8 text by characters instead of bytes.
 */
#include "base/code_page.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace paytrans {

namespace {

// Unicode code points of bytes 0x80..0xFF; 0xFFFD where the code page has no character.
constexpr std::array<char16_t, 128> kWindows1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// No entry is 0xFFFD, so every high byte of this page decodes to a character and has a place in
// the reverse map.
constexpr std::array<char16_t, 128> kCp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Any value but kCp866 gets the Windows-1251 table, so a further code page would need its own case
// here, in HighByteOf and in ByteFitsCodePage.
const std::array<char16_t, 128>& HighTable(CodePage page) {
  return page == CodePage::kCp866 ? kCp866High : kWindows1251High;
}

// The byte for a non-ASCII code point, through a map built once per code
// page: encoding is on the path of every text written to a file or the
// database.
std::optional<unsigned char> HighByteOf(char32_t cp, CodePage page) {
  // Turns a table round, from code point to byte. The 0xFFFD entries are left out; otherwise
  // U+FFFD in a text would encode to a byte the page leaves undefined.
  static const auto build = [](const std::array<char16_t, 128>& high) {
    std::unordered_map<char32_t, unsigned char> map;
    for (std::size_t i = 0; i < high.size(); ++i)
      if (high[i] != 0xFFFD) map.emplace(high[i], static_cast<unsigned char>(0x80 + i));
    return map;
  };
  // Function statics are initialised once even when several threads arrive together, and the maps
  // are only read afterwards.
  static const auto windows1251 = build(kWindows1251High);
  static const auto cp866 = build(kCp866High);
  const auto& map = page == CodePage::kCp866 ? cp866 : windows1251;
  const auto it = map.find(cp);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

// The lead byte carries the length and the top bits, each following byte six bits more. U+0416
// gives 0xD0 (0xC0 | 0x10) and 0x96 (0x80 | 0x16).
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at `i`; returns nullopt on malformed input.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // The top bits of the lead byte tell how many bytes follow: 0xD0 >> 5 is 0x6, so one. A
  // continuation byte such as 0x96 matches no pattern and gives -1.
  const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra < 0) return std::nullopt;
  // Drops the length bits: for one following byte the mask is 0x1F, so 0xD0 leaves 0x10, and the
  // loop joins 0x96 to it as (0x10 << 6) | 0x16 = 0x416.
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= text.size()) return std::nullopt;
    const auto c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Moves on only after a whole sequence; on nullopt `i` still points at the lead byte.
  i += extra + 1;
  return cp;
}

}  // namespace

std::string DecodeToUtf8(std::string_view bytes, CodePage page) {
  const auto& high = HighTable(page);
  std::string out;
  // An estimate, not a limit: code points from 0x800 up take three bytes, and the string grows if
  // it must.
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    AppendUtf8(out, b < 0x80 ? b : high[b - 0x80]);
  }
  return out;
}

// All or nothing: the first character that fails discards what was encoded before it. An empty
// text gives an empty string, not nullopt.
std::optional<std::string> EncodeFromUtf8(std::string_view text, CodePage page) {
  std::string out;
  out.reserve(text.size());
  // The loop has no step of its own because NextCodePoint advances `i`.
  for (std::size_t i = 0; i < text.size();) {
    const auto cp = NextCodePoint(text, i);
    if (!cp) return std::nullopt;
    if (*cp < 0x80) {
      out += static_cast<char>(*cp);
      continue;
    }
    const auto byte = HighByteOf(*cp, page);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

bool ByteFitsCodePage(unsigned char byte, CodePage from, CodePage to) {
  // Worked out once per pair of pages: it is asked for every byte of every text sent to the target.
  using Fits = std::array<bool, 256>;
  static const auto build = [](CodePage source, CodePage target) {
    Fits fits{};
    for (unsigned b = 0; b < 256; ++b) {
      const char32_t cp = b < 0x80 ? b : HighTable(source)[b - 0x80];
      fits[b] = cp < 0x80 || (cp != 0xFFFD && HighByteOf(cp, target).has_value());
    }
    return fits;
  };
  static const std::array<Fits, 4> table = {build(CodePage::kWindows1251, CodePage::kWindows1251),
                                            build(CodePage::kWindows1251, CodePage::kCp866),
                                            build(CodePage::kCp866, CodePage::kWindows1251),
                                            build(CodePage::kCp866, CodePage::kCp866)};
  // The source page counts 2 and the target page 1, which must match the order of the entries in
  // `table`: from kCp866 to kWindows1251 is 2 + 0, the third entry.
  const std::size_t pair = (from == CodePage::kCp866 ? 2 : 0) + (to == CodePage::kCp866 ? 1 : 0);
  return table[pair][byte];
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so each sequence counts once, by
// its lead byte: D0 96 31 gives 2.
std::size_t Utf8Length(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Cuts just before the first character beyond the limit, so no sequence is split. With D0 96 31
// and a limit of 1, the byte 31 at index 2 is met when `seen` is 1, and the two bytes before it
// are returned. A text within the limit comes back whole.
std::string Utf8Prefix(std::string_view text, std::size_t characters) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (seen == characters) return std::string(text.substr(0, i));
      ++seen;
    }
  }
  return std::string(text);
}

}  // namespace paytrans
