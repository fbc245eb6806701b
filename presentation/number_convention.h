#pragma once

// How amounts and dates are written for the user, so that a spreadsheet of
// the user's locale reads them back as numbers and dates. Pure.

#include <optional>
#include <string>
#include <string_view>

namespace paytrans {

// The order a date is written in.
enum class DateOrder {
  kDayMonthYear,  // 14.12.2026
  kYearMonthDay,  // 2026-12-14, which spreadsheets read as a date in any locale
};

struct NumberConvention {
  char decimalSeparator = '.';  // between the whole part and the fraction
  std::string groupSeparator;   // between groups of three digits, on screen only (UTF-8)
  char fieldSeparator = ',';    // between the fields of a CSV row
  DateOrder dates = DateOrder::kYearMonthDay;
};

// Russian: "1 234 567,89" with a no-break space between the groups, as
// Russian locales print it; "14.12.2026"; ";" between CSV fields, since the
// comma is the decimal separator.
NumberConvention RussianNumbers();

// English: "1,234,567.89", "2026-12-14", "," between CSV fields.
NumberConvention EnglishNumbers();

// Whether an amount's whole part is split into groups of three digits. On
// screen it is; text for other programs (the clipboard, CSV) is plain, since
// a spreadsheet may take a grouped number for text.
enum class DigitGrouping { kGrouped, kPlain };

// `amount`, an amount as the exchange files hold it ("1234567.89", "-0.5",
// "7"), in `numbers` with two decimals or more, every digit kept:
// "1 234 567,89", "-0,50", "7,00". A text that is not a plain decimal
// number ("(unreadable)", "") comes back as it is.
std::string AmountText(std::string_view amount, const NumberConvention& numbers, DigitGrouping grouping);

// A day of the calendar.
struct CalendarDay {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31

  bool operator==(const CalendarDay&) const = default;
};

// The day a DD.MM.YYYY text names; nullopt for any other text and for a day
// the calendar does not have (31.04.2026).
std::optional<CalendarDay> ParseDayMonthYear(std::string_view date);

// `date`, a date as DD.MM.YYYY, in the order of `numbers`; any other text
// comes back as it is.
std::string DateText(std::string_view date, const NumberConvention& numbers);

}  // namespace paytrans
