#pragma once

// CSV as paytrans writes it (RFC 4180, comma-separated unless the user's
// locale wants another separator, CRLF line ends), UTF-8 with a byte-order
// mark so that spreadsheet programs read it in Cyrillic.

#include <string>
#include <string_view>
#include <vector>

namespace paytrans {

// What every CSV of the program starts with.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How the fields of a row are separated and how its numbers are written.
struct CsvDialect {
  char fieldSeparator = ',';
  char decimalSeparator = '.';
};

// `fields` as one CSV row ending in CRLF. A field with the field separator, a
// quote or a line break is quoted, its quotes doubled. A field that starts as
// a spreadsheet formula does (=, +, -, @, a tab or a carriage return) and is
// not a plain number (with the dialect's decimal separator) gets an
// apostrophe before it, so that it is shown, never computed.
std::string CsvRow(const std::vector<std::string>& fields, const CsvDialect& dialect = {});

}  // namespace paytrans
