#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/code_page.h"
#include "base/message.h"
#include "base/value.h"
#include "dbf/dbf_header.h"
#include "files/whole_file.h"

namespace paytrans {

// The dBase III/IV column types that the exchange tables use. Memo fields are
// not supported.
enum class DbfFieldType : char {
  kCharacter = 'C',
  kNumeric = 'N',
  kFloat = 'F',
  kDate = 'D',
  kLogical = 'L',
};

// One column of an open table, as its header describes it. `name` is upper
// case as stored; `offset` counts from the start of the record's data, just
// after the deleted-flag byte.
struct DbfField {
  std::string name;
  DbfFieldType type;
  int width;
  int decimals;
  std::size_t offset;
};

// One column of a table to be created. Names are 1 to 10 ASCII letters,
// digits or underscores and are stored in upper case; C widths are 1 to 255,
// N and F widths 1 to 20 with `decimals` 0 or at most width - 2, D is 8 wide
// and L 1 wide.
struct DbfFieldSpec {
  std::string name;
  DbfFieldType type;
  int width;
  int decimals = 0;
};

// A dBase III/IV table held in memory as the whole file image. Reads decode
// fields from the image, edits change only the bytes of the field edited, and
// Save() puts the image back on disk in one atomic step. Every error is a
// Failure whose message starts with the table's file name, for example
// "detail.DBF: the value 1000000000000000 does not fit field ID (N 10.0) in
// row 3". Rows and fields are numbered from 0 in calls and from 1 in
// messages. Not safe for concurrent use from several threads while editing.
class DbfTable {
 public:
  // Reads the whole file in one go and checks its header strictly. Throws
  // Failure "<name> was not found in <folder>" for a missing file, "<name>
  // could not be read: <system error>" when it cannot be read, and "<name> is
  // not a valid dBase table: <reason>" when it is not a dBase III/IV table we
  // can use (too short, unknown version, a header length shorter than the
  // field list, a field count or record length that do not match the field
  // list, a memo or unknown field type, a file shorter than its rows). A
  // header longer than its field list is taken: the rows begin at the header
  // length the file gives. A counted row that begins with the end mark 0x1A or
  // holds only zeros throws Failure "row <n> of <name> is not a record: ...",
  // saying the file is damaged and what to do. A language driver byte other than 0x00, 0x57,
  // 0xC9, 0x26 and 0x65 throws Failure "<name> is written in a code page
  // paytrans cannot read: ..." naming the byte; a whole row's length of bytes
  // after the rows the header counts (the 0x1A end marker aside) throws
  // Failure "<name> holds <n> bytes beyond the rows its header counts
  // (<count>), ...". Fewer bytes after the last row are kept as they are.
  static DbfTable Open(const std::filesystem::path& path);

  // Checks and takes `image`, the whole file read from `path`, exactly as
  // Open does after reading the file.
  static DbfTable FromFileBytes(const std::filesystem::path& path, FileBytes image);

  // For tests: checks and takes `bytes` as the contents of the table file at
  // `path`, exactly as Open does after reading the file; nothing is read from
  // disk.
  static DbfTable FromBytes(const std::filesystem::path& path, std::string_view bytes);

  // Builds a new empty dBase III table in memory; nothing touches the disk
  // until Save(). The language driver byte is 0xC9 for kWindows1251 and 0x26
  // for kCp866. Throws Failure "<name>: cannot create field <NAME>: <reason>"
  // for a field that breaks the rules of DbfFieldSpec or repeats a name.
  static DbfTable Create(const std::filesystem::path& path, const std::vector<DbfFieldSpec>& fields, CodePage page);

  // The file this table was opened from or will be saved to.
  const std::filesystem::path& Path() const { return path_; }

  // The code page of the text fields, from the language driver byte: 0x26 and
  // 0x65 mean CP866; 0xC9, 0x57 and 0 Windows-1251 (Open refuses any other).
  CodePage Page() const { return page_; }

  // The columns in file order.
  const std::vector<DbfField>& Fields() const { return fields_; }

  // The index of the field called `name`, letter case ignored; nullopt when
  // there is none.
  std::optional<std::size_t> FindField(std::string_view name) const;

  // Like FindField, but a missing field throws Failure "<name>: field <NAME>
  // is missing" with the field name in upper case.
  std::size_t Field(std::string_view name) const;

  // The length of the header (with the field list) and of one row, in bytes.
  std::size_t HeaderLength() const { return headerLength_; }
  std::size_t RecordLength() const { return recordLength_; }

  // The header and the rows as they are in memory now, without the bytes that
  // followed the last row.
  std::string_view Image() const { return {image_.data(), image_.size()}; }

  // The number of rows in the file, deleted ones included.
  std::size_t RowCount() const { return rowCount_; }

  // Header length, row length and row count, as the header gives them.
  DbfHeaderFacts Layout() const;

  // The number of rows not marked deleted.
  std::size_t LiveRowCount() const;

  // Whether `row` carries the deleted mark ('*').
  bool IsDeleted(std::size_t row) const;

  // The value of one field. C: the text decoded from the code page with
  // trailing blanks dropped (leading ones kept); Null when only blanks. N/F:
  // Null when blank; an int64 for a whole number in a field without decimals;
  // a double otherwise; all asterisks (a number that overflowed the field
  // when it was written) or anything else throws Failure naming file, field
  // and row. D: the "YYYYMMDD" text,
  // Null when blank. L: the letter as text, Null when blank or '?'.
  // A row or field out of range throws Failure.
  Value Get(std::size_t row, std::size_t field) const;

  // Whether Get(row, field) gives no text: Null, or an empty text. Cheaper
  // than Get for a character field, which it does not decode.
  bool IsEmptyText(std::size_t row, std::size_t field) const;

  // Whether every character of the text in `row` and `field` (a C field)
  // exists in `page`, so that it can be sent on in that code page. Reads the
  // bytes without decoding them.
  bool TextFits(std::size_t row, std::size_t field, CodePage page) const;

  // Writes one field; no other byte of the image changes. Null writes blanks.
  // C: UTF-8 text (numbers in their ToText form) encoded into the code page,
  // left-aligned and blank-padded. N/F: right-aligned with exactly `decimals`
  // digits after a '.', rounded to the nearest such number (exact ties to
  // even), whatever the process locale; a text must read as a number. D:
  // eight digits YYYYMMDD with a plausible month and day. L: one of T F Y N ?
  // in either case. A value that does not fit the field or has the wrong form
  // throws Failure naming file, field and row and leaves the field unchanged:
  // nothing is ever cut or written as asterisks.
  void Set(std::size_t row, std::size_t field, const Value& value);

  // Puts the deleted mark on `row`; the row keeps its data.
  void Delete(std::size_t row);

  // Adds a live row with `values` in field order; fields without a value stay
  // blank. Returns the new row's index. If a value fails (see Set) or there
  // are more values than fields, throws Failure and leaves the table as it
  // was.
  std::size_t Append(const std::vector<Value>& values);

  // Writes the image to Path(): into a temporary file in the same folder,
  // flushed to disk, then renamed over the table, so that a crash leaves
  // either the old or the new file. The file keeps its permission bits, and
  // the header gets today's date as its last update. Throws Failure "<name>
  // could not be saved in <folder>: <system error>".
  void Save() const;

  // Like Save(), but writes to `path`; Path() stays as it was.
  void SaveAs(const std::filesystem::path& path) const;

  // Like SaveAs(), but leaves out the rows marked deleted, so that the file
  // holds only the live rows, in their order, and does not grow from run to
  // run. The table in memory stays as it is.
  void SavePackedAs(const std::filesystem::path& path) const;

 private:
  DbfTable() = default;

  static DbfTable FromImage(const std::filesystem::path& path, FileBytes image);
  std::string FileName() const;
  // Where `row` begins in image_.
  std::size_t RowAt(std::size_t row) const;
  std::string_view FieldBytes(std::size_t row, std::size_t field) const;
  char* FieldData(std::size_t row, std::size_t field);
  void CheckCell(std::size_t row, std::size_t field) const;
  std::string EncodeCell(std::size_t row, std::size_t field, const Value& value) const;
  std::string EncodeText(std::size_t row, const DbfField& field, const Value& value) const;
  std::string EncodeNumber(std::size_t row, const DbfField& field, const Value& value) const;
  // `text`, a number formatted for `field`, right-aligned in its width.
  std::string FittedNumber(std::size_t row, const DbfField& field, std::string text) const;
  std::string EncodeDate(std::size_t row, const DbfField& field, const Value& value) const;
  std::string EncodeLogical(std::size_t row, const DbfField& field, const Value& value) const;
  [[noreturn]] void FailCell(const Message& what) const;

  std::filesystem::path path_;
  CodePage page_ = CodePage::kWindows1251;
  std::vector<DbfField> fields_;
  std::size_t headerLength_ = 0;
  std::size_t recordLength_ = 0;
  std::size_t rowCount_ = 0;
  // Header and rows; the bytes that followed the last row (usually the 0x1A
  // end marker) are kept apart so that appended rows go before them.
  FileBytes image_;
  std::string tail_;
};

}  // namespace paytrans
