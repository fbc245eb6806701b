/*
 * Sorts and narrows rows by their indices, leaving the rows themselves where they are. RowOrder
 * sorts the indices with CellGoesBefore, which asks ValueOf for a number for each of the two cells
 * and falls back to their text. RowsToCopy filters an order of indices down to the selected ones.
 */
#include "presentation/rejected_document_order.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <optional>
#include <string_view>

#include "base/text.h"

namespace paytrans {

namespace {

constexpr std::string_view kBlanks = " \t";

// A number as the run summary holds it, blanks around it allowed.
std::optional<double> NumberOf(std::string_view held) {
  held = Trim(held, kBlanks);
  double number = 0;
  const auto [end, error] = std::from_chars(held.data(), held.data() + held.size(), number);
  // The parse has to end at the last character, so that a partly numeric cell such as "12a" does
  // not count as 12.
  if (error != std::errc() || end != held.data() + held.size() || held.empty()) return std::nullopt;
  return number;
}

// Gives -1 at the first character that is not a digit, which the range checks in DateOf then turn
// down.
int DigitsOf(std::string_view text) {
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// A date DD.MM.YYYY as YYYYMMDD, which orders as the dates do.
std::optional<double> DateOf(std::string_view held) {
  held = Trim(held, kBlanks);
  if (held.size() != 10 || held[2] != '.' || held[5] != '.') return std::nullopt;
  const int day = DigitsOf(held.substr(0, 2));
  const int month = DigitsOf(held.substr(3, 2));
  const int year = DigitsOf(held.substr(6, 4));
  if (day < 1 || day > 31 || month < 1 || month > 12 || year < 0) return std::nullopt;
  // 14.12.2026 gives 20260000 + 1200 + 14 = 20261214.
  return year * 10000.0 + month * 100 + day;
}

// What a cell sorts by besides its text: its value, when its kind has one
// and the cell can be read.
std::optional<double> ValueOf(ColumnKind kind, const std::string& held) {
  switch (kind) {
    case ColumnKind::kIdentifier:
    case ColumnKind::kAmount:
      return NumberOf(held);
    case ColumnKind::kDate:
      return DateOf(held);
    case ColumnKind::kText:
      break;
  }
  return std::nullopt;
}

}  // namespace

bool CellGoesBefore(ColumnKind kind, const std::string& mine, const std::string& theirs) {
  const std::optional<double> myValue = ValueOf(kind, mine);
  const std::optional<double> theirValue = ValueOf(kind, theirs);
  if (myValue.has_value() != theirValue.has_value()) return myValue.has_value();
  if (myValue && *myValue != *theirValue) return *myValue < *theirValue;
  // Reached by two cells without a value and by two of equal value: "7" and "7.00" are the same
  // number, so their text puts "7" first.
  return mine < theirs;
}

std::vector<std::size_t> RowOrder(const std::vector<RejectedDocumentRow>& rows, std::size_t column, ColumnKind kind,
                                  bool ascending) {
  std::vector<std::size_t> order(rows.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto cell = [&](std::size_t row) -> const std::string& { return rows[row].at(column); };
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // Descending swaps the arguments instead of reversing the result, so rows of equal cells keep
    // their order in both directions.
    return ascending ? CellGoesBefore(kind, cell(a), cell(b)) : CellGoesBefore(kind, cell(b), cell(a));
  });
  return order;
}

std::vector<std::size_t> RowsToCopy(const std::vector<std::size_t>& shown, const std::vector<std::size_t>& selected) {
  if (selected.empty()) return shown;
  std::vector<std::size_t> rows;
  // Walking `shown` sets the order: shown {2, 0, 1} with selected {1, 2} gives {2, 1}, and a
  // selected index that is not shown is dropped.
  for (const std::size_t row : shown)
    if (std::find(selected.begin(), selected.end(), row) != selected.end()) rows.push_back(row);
  return rows;
}

}  // namespace paytrans
