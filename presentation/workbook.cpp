#include "presentation/workbook.h"

#include <locale.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include "base/decimal.h"
#include "base/failure.h"
#include "base/utf8.h"
#include "files/whole_file.h"

namespace paytrans {

namespace {

constexpr const char* kNotWritten = PAYTRANS_TEXT("The workbook %1 could not be written: %2");

constexpr const char* kAmountFormat = "#,##0.00";
constexpr const char* kWholeNumberFormat = "0";
constexpr std::size_t kMostExactDigits = 15;  // what a spreadsheet's number holds
constexpr int kFirstDateYear = 1900;          // the first year a workbook's dates have
constexpr double kWidestColumn = 80;          // characters; longer texts are cut off on screen, not in the cell
constexpr double kColumnMargin = 2;           // characters beside the widest text

struct WorkbookCloser {
  void operator()(lxw_workbook* workbook) const { workbook_close(workbook); }
};

// A file the workbook is put together in before it replaces the file asked
// for; removed when it goes.
class ScratchFile {
 public:
  ScratchFile() {
    std::random_device random;
    const auto name = "paytrans-" + std::to_string(random()) + std::to_string(random()) + ".xlsx";
    path_ = std::filesystem::temp_directory_path() / name;
  }
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The C library's numbers in the C locale's form, on this thread, while it
// lives: libxlsxwriter prints every number of the workbook's XML (cells,
// column widths) with printf, which takes the decimal separator from the
// locale, and the file format allows only a point. A program in a Russian
// locale would otherwise write 1234567,89, which spreadsheets read as
// 1234567. Other threads keep their locale. Made() tells whether the switch
// was made (newlocale sets errno when not).
class CNumbersOnThisThread {
 public:
  CNumbersOnThisThread() : c_(newlocale(LC_ALL_MASK, "C", nullptr)) {
    if (c_ != nullptr) previous_ = uselocale(c_);
  }
  ~CNumbersOnThisThread() {
    if (c_ == nullptr) return;
    uselocale(previous_);
    freelocale(c_);
  }
  CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
  CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

  bool Made() const { return c_ != nullptr; }

 private:
  locale_t c_;
  locale_t previous_ = LC_GLOBAL_LOCALE;
};

// The formats of the sheet's cells.
struct CellFormats {
  lxw_format* title;
  lxw_format* amount;
  lxw_format* date;
  lxw_format* wholeNumber;
};

CellFormats AddFormats(lxw_workbook* workbook, const NumberConvention& numbers) {
  CellFormats formats{workbook_add_format(workbook), workbook_add_format(workbook), workbook_add_format(workbook),
                      workbook_add_format(workbook)};
  format_set_bold(formats.title);
  format_set_num_format(formats.wholeNumber, kWholeNumberFormat);
  format_set_num_format(formats.amount, kAmountFormat);
  format_set_num_format(formats.date, numbers.dates == DateOrder::kDayMonthYear ? "dd.mm.yyyy" : "yyyy-mm-dd");
  return formats;
}

// An amount as a spreadsheet's number; none for a text that is not one, and
// for an amount of more digits than a double holds.
std::optional<double> AmountNumber(const std::string& amount) {
  const std::optional<Decimal> exact = ParseDecimal(amount);
  if (!exact || HoldsMoreThanADouble(*exact)) return std::nullopt;
  const std::string plain = DecimalText(*exact);
  double number = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), number);
  if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return number;
}

// An identifier as a spreadsheet's whole number; none for one that is not
// plain digits, that a number would lose a leading zero of, or that is longer
// than a number holds exactly.
std::optional<double> IdentifierNumber(const std::string& identifier) {
  if (identifier.empty() || identifier.size() > kMostExactDigits) return std::nullopt;
  if (identifier.size() > 1 && identifier[0] == '0') return std::nullopt;
  double number = 0;
  for (const char c : identifier) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

// A date as a spreadsheet's date; none for a text that is not one, and for a
// day before the workbook's first.
std::optional<lxw_datetime> DateValue(const std::string& date) {
  const std::optional<CalendarDay> day = ParseDayMonthYear(date);
  if (!day || day->year < kFirstDateYear) return std::nullopt;
  return lxw_datetime{day->year, day->month, day->day, 0, 0, 0};
}

lxw_error WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const std::string& cell, ColumnKind kind,
                    const CellFormats& formats) {
  if (cell.empty()) return LXW_NO_ERROR;
  if (kind == ColumnKind::kAmount)
    if (const std::optional<double> number = AmountNumber(cell))
      return worksheet_write_number(sheet, row, column, *number, formats.amount);
  if (kind == ColumnKind::kIdentifier)
    if (const std::optional<double> number = IdentifierNumber(cell))
      return worksheet_write_number(sheet, row, column, *number, formats.wholeNumber);
  if (kind == ColumnKind::kDate)
    if (std::optional<lxw_datetime> date = DateValue(cell))
      return worksheet_write_datetime(sheet, row, column, &*date, formats.date);
  return worksheet_write_string(sheet, row, column, cell.c_str(), nullptr);
}

// The width of each column, in characters: that of its widest text as the
// sheet shows it.
std::vector<double> ColumnWidths(const std::vector<RejectedDocumentRow>& shown) {
  std::vector<double> widths;
  for (const RejectedDocumentRow& row : shown) {
    widths.resize(std::max(widths.size(), row.size()));
    for (std::size_t column = 0; column < row.size(); ++column)
      widths[column] = std::max(widths[column], static_cast<double>(Utf8Length(row[column])));
  }
  for (double& width : widths) width = std::min(width + kColumnMargin, kWidestColumn);
  return widths;
}

// Writes the workbook to `scratch`; the error of the first step that failed.
lxw_error WriteWorkbook(const std::filesystem::path& scratch, const WorkbookSheet& content) {
  std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new(scratch.string().c_str()));
  if (!workbook) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), content.name.c_str());
  if (sheet == nullptr) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  const CellFormats formats = AddFormats(workbook.get(), content.numbers);
  lxw_error error = LXW_NO_ERROR;
  for (std::size_t column = 0; column < content.titles.size() && !error; ++column)
    error =
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column), content.titles[column].c_str(), formats.title);
  for (std::size_t row = 0; row < content.rows.size() && !error; ++row)
    for (std::size_t column = 0; column < content.rows[row].size() && !error; ++column)
      error =
          WriteCell(sheet, static_cast<lxw_row_t>(row + 1), static_cast<lxw_col_t>(column), content.rows[row][column],
                    column < content.kinds.size() ? content.kinds[column] : ColumnKind::kText, formats);
  std::vector<RejectedDocumentRow> shown = content.shown.empty() ? content.rows : content.shown;
  shown.push_back(content.titles);
  const std::vector<double> widths = ColumnWidths(shown);
  for (std::size_t column = 0; column < widths.size() && !error; ++column)
    error = worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), widths[column],
                                 nullptr);
  if (error) return error;
  worksheet_freeze_panes(sheet, 1, 0);  // the titles stay in sight
  return workbook_close(workbook.release());
}

}  // namespace

bool CanSaveWorkbooks() { return true; }

std::string WorkbookBytes(const WorkbookSheet& sheet, const std::filesystem::path& file) {
  const ScratchFile scratch;
  const CNumbersOnThisThread cNumbers;
  if (!cNumbers.Made()) throw Failure(Message::Of(kNotWritten, file.filename(), std::strerror(errno)));
  if (const lxw_error error = WriteWorkbook(scratch.Path(), sheet))
    throw Failure(Message::Of(kNotWritten, file.filename(), lxw_strerror(error)));
  const FileBytes bytes = ReadWholeFile(scratch.Path());
  return std::string(bytes.data(), bytes.size());
}

}  // namespace paytrans
