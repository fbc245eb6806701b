#include "presentation/csv_text.h"

#include <algorithm>

namespace paytrans {

namespace {

// A plain decimal number: an optional sign, digits, and a fraction after
// `decimalSeparator`.
bool IsPlainNumber(std::string_view text, char decimalSeparator) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  const std::size_t point = text.find(decimalSeparator);
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return !whole.empty() && digits(whole) && digits(fraction) && (point == std::string_view::npos || !fraction.empty());
}

// `text` as a spreadsheet takes it: a text that starts like a formula (=,
// +, -, @, a tab or a carriage return) gets an apostrophe before it, so that
// it is shown, never computed; a plain number stays a number.
std::string AsSpreadsheetText(const std::string& text, char decimalSeparator) {
  if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) return text;
  return IsPlainNumber(text, decimalSeparator) ? text : "'" + text;
}

std::string CsvField(const std::string& cell, const CsvDialect& dialect) {
  const std::string text = AsSpreadsheetText(cell, dialect.decimalSeparator);
  const char needingQuotes[] = {dialect.fieldSeparator, '"', '\r', '\n', '\0'};
  if (text.find_first_of(needingQuotes) == std::string::npos) return text;
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

}  // namespace

std::string CsvRow(const std::vector<std::string>& fields, const CsvDialect& dialect) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += dialect.fieldSeparator;
    row += CsvField(fields[i], dialect);
  }
  return row + "\r\n";
}

}  // namespace paytrans
