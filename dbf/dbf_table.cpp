/*
 * Turns the bytes of a dBase file into an editable table and back again. The ways of opening a
 * table, and Create too, end in FromImage, which checks the header, the field list and the rows
 * before it hands out a table, so later code can compute positions without testing the layout
 * again. Reads decode straight from the shared image_, and writes encode the whole cell first and
 * then copy it in, so a refused value changes nothing. The bytes after the last row wait in tail_
 * and are put back behind the rows on saving.
 */
#include "dbf/dbf_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/failure.h"
#include "base/text.h"
#include "base/utf8.h"
#include "dbf/dbf_header.h"
#include "files/whole_file.h"

namespace paytrans {

namespace {

constexpr const char* kWhere = PAYTRANS_TEXT("field %1 in row %2");
constexpr const char* kInFile = PAYTRANS_TEXT("%1: %2");
constexpr const char* kUncountedRows = PAYTRANS_TEXT(
    "%1 holds %2 bytes beyond the rows its header counts (%3), at least one whole row more; paytrans reads only "
    "tables whose header counts every row");
constexpr const char* kInvalidTable = PAYTRANS_TEXT("%1 is not a valid dBase table: %2");
constexpr const char* kTooShort = PAYTRANS_TEXT("the file is only %1 bytes long");
constexpr const char* kVersion = PAYTRANS_TEXT("unsupported version byte %1");
constexpr const char* kEndsInHeader = PAYTRANS_TEXT("the file ends inside its header");
constexpr const char* kNoEndMark = PAYTRANS_TEXT("the field list has no end mark");
constexpr const char* kTooManyFields = PAYTRANS_TEXT("the header lists more than 255 fields");
constexpr const char* kNoFields = PAYTRANS_TEXT("the table has no fields");
constexpr const char* kHeaderLength = PAYTRANS_TEXT("the header length is %1 bytes, but %2 fields need %3");
constexpr const char* kFieldNumber = PAYTRANS_TEXT("number %1");
constexpr const char* kUnsupportedType = PAYTRANS_TEXT("field %1 has the unsupported type %2");
constexpr const char* kNoName = PAYTRANS_TEXT("field %1 has no name");
constexpr const char* kWidthZero = PAYTRANS_TEXT("field %1 has width 0");
constexpr const char* kDecimals = PAYTRANS_TEXT("field %1 has %2 decimals in a width of %3");
constexpr const char* kRecordLength = PAYTRANS_TEXT("the record length is %1 bytes, but the fields need %2");
constexpr const char* kShorterThanHeader = PAYTRANS_TEXT("the file is shorter than its header says");
constexpr const char* kCodePage = PAYTRANS_TEXT(
    "%1 is written in a code page paytrans cannot read: its language driver byte is %2, but paytrans reads only "
    "0x00, 0x57 and 0xC9 (Windows-1251) and 0x26 and 0x65 (CP866)");
// The numbers follow the order of the arguments to Message::Of, and %2, the file name, is used
// twice. %3 takes one of the two messages that come next.
constexpr const char* kRowNotARecord = PAYTRANS_TEXT(
    "row %1 of %2 is not a record: %3. The file is damaged: a program wrote it at a row count that was no "
    "longer true, or a write into it was cut short. Nothing was imported. Restore %2 from a copy, or have the "
    "producing system write it again, then start paytrans again.");
constexpr const char* kBeginsWithEndMark = PAYTRANS_TEXT("it begins with the end mark 0x1A of the rows");
constexpr const char* kAllZeros = PAYTRANS_TEXT("all of its %1 bytes are zeros");
constexpr const char* kFieldMissing = PAYTRANS_TEXT("%1: field %2 is missing");
constexpr const char* kAsterisks =
    PAYTRANS_TEXT("%1 holds asterisks: the number was too wide for the field when it was written");
constexpr const char* kHoldsNoNumber = PAYTRANS_TEXT("%1 holds \"%2\", which is not a number");
constexpr const char* kCharacter = PAYTRANS_TEXT("the text for %1 has a character that %2 cannot represent");
constexpr const char* kTextTooLong = PAYTRANS_TEXT("the text of %1 characters does not fit %2");
constexpr const char* kTextNoNumber = PAYTRANS_TEXT("the value \"%1\" for %2 is not a number");
constexpr const char* kValueNoNumber = PAYTRANS_TEXT("the value %1 for %2 is not a number");
constexpr const char* kDoesNotFit = PAYTRANS_TEXT("the value %1 does not fit %2");
constexpr const char* kNoDate = PAYTRANS_TEXT("the value \"%1\" for %2 is not a date (YYYYMMDD)");
constexpr const char* kNoLogical = PAYTRANS_TEXT("the value \"%1\" for %2 is not one of T, F, Y, N, ?");

// The code page a language driver byte names, among those the program reads.
// Any other byte names a page whose texts would decode wrongly.
std::optional<CodePage> PageOfDriver(unsigned driver) {
  switch (driver) {
    case kDbfDriverNone:
    case kDbfDriverAnsi:
    case kDbfDriverWindows1251:
      return CodePage::kWindows1251;
    case kDbfDriverCp866:
    case kDbfDriverDosRussian:
      return CodePage::kCp866;
    default:
      return std::nullopt;
  }
}

// The cast matters where char is signed: a byte such as 0xC9 would otherwise widen to a huge
// unsigned number and match no constant.
unsigned Byte(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

// Low byte first, as dBase stores its numbers: 353 is 0x0161 and is written as 0x61, 0x01.
// Anything above 65535 would lose its upper bits, so callers must stay within 16 bits.
void PutWord16(char* at, unsigned v) {
  at[0] = static_cast<char>(v & 0xFF);
  at[1] = static_cast<char>(v >> 8 & 0xFF);
}

// The cast to 32 bits keeps the number intact because Append refuses to go past 0xFFFFFFFF rows
// and an opened file's count comes from the header itself.
void PutRowCount(char* header, std::size_t count) {
  const std::string bytes = DbfRowCountBytes(static_cast<std::uint32_t>(count));
  std::copy(bytes.begin(), bytes.end(), header + kDbfRowCountAt);
}

// dBase keeps the date of the last change in the header.
void PutToday(char* header) {
  const std::string today = DbfUpdateDateToday();
  std::copy(today.begin(), today.end(), header + kDbfUpdateDateAt);
}

// The blanks around a cell's text: spaces, and NUL bytes.
constexpr std::string_view kCellBlanks{" \0", 2};

// The two halves of the byte index the digits: 0x1A gives 1 and 10, hence "0x1A".
std::string Hex(unsigned byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[byte >> 4 & 0xF] + kDigits[byte & 0xF];
}

// Tests the raw byte from the file before it is cast to DbfFieldType, so that the switches over
// the type meet no other value. The letters must stay the same as those of the enum.
bool IsKnownType(char type) { return type == 'C' || type == 'N' || type == 'F' || type == 'D' || type == 'L'; }

bool IsNumeric(DbfFieldType type) { return type == DbfFieldType::kNumeric || type == DbfFieldType::kFloat; }

// "(N 10.0)", "(C 255)": how a field's type shows in messages.
std::string Describe(const DbfField& field) {
  std::string out = field.name + " (" + static_cast<char>(field.type) + " " + std::to_string(field.width);
  if (IsNumeric(field.type)) out += "." + std::to_string(field.decimals);
  return out + ")";
}

// "field ID (N 10.0) in row 3": where a value went wrong, rows counted from 1.
Message Where(std::size_t row, const DbfField& field) { return Message::Of(kWhere, Describe(field), row + 1); }

std::string NameOf(const std::filesystem::path& path) { return path.filename().string(); }

// Each byte's UTF-8 form in a code page, worked out once, so that a text is
// sized exactly and copied without growing a string: Get is the hot path of
// reading a table.
struct Utf8Forms {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<unsigned char, 256> length{};
};

// Runs the general decoder once for each of the 256 byte values. The counter is wider than a byte,
// since an unsigned char would wrap from 255 to 0 and the loop would not end.
Utf8Forms MakeUtf8Forms(CodePage page) {
  Utf8Forms forms;
  for (unsigned b = 0; b < 256; ++b) {
    const std::string utf8 = DecodeToUtf8(std::string(1, static_cast<char>(b)), page);
    std::copy_n(utf8.begin(), std::min<std::size_t>(utf8.size(), 4), forms.bytes[b].begin());
    forms.length[b] = static_cast<unsigned char>(std::min<std::size_t>(utf8.size(), 4));
  }
  return forms;
}

// Goes over the bytes twice: the first pass adds up the lengths, the second copies into a string
// of that size. Six Cyrillic letters are 6 bytes in either page and 12 in UTF-8. The tables are
// built on the first call, and the language makes that start-up safe between threads.
std::string Decode(std::string_view bytes, CodePage page) {
  static const Utf8Forms windows = MakeUtf8Forms(CodePage::kWindows1251);
  static const Utf8Forms dos = MakeUtf8Forms(CodePage::kCp866);
  const Utf8Forms& forms = page == CodePage::kCp866 ? dos : windows;
  std::size_t size = 0;
  for (char c : bytes) size += forms.length[static_cast<unsigned char>(c)];
  std::string out(size, '\0');
  char* to = out.data();
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    to = std::copy_n(forms.bytes[b].data(), forms.length[b], to);
  }
  return out;
}

// Rows a producer appended without counting them in the header (or is
// appending right now) would be invisible: their lines would look like
// orphans. Less than a whole record after the rows, besides the end marker,
// is left over and kept as it is.
void CheckNoUncountedRows(const std::filesystem::path& path, std::string_view tail, std::uint64_t rowCount,
                          std::size_t recordLength) {
  // One end mark is taken off each side, because a producer may append behind the old mark and
  // then write a new one. With rows of 19 bytes, a mark, 19 bytes and another mark leave 19 and
  // are refused; a mark and 18 bytes are kept.
  if (!tail.empty() && tail.front() == kDbfEndOfFile) tail.remove_prefix(1);
  if (!tail.empty() && tail.back() == kDbfEndOfFile) tail.remove_suffix(1);
  if (tail.size() < recordLength) return;
  throw Failure(Message::Of(kUncountedRows, NameOf(path), tail.size(), rowCount));
}

// A counted row that begins with the end mark, or holds nothing but zeros,
// is no row a producer wrote: something wrote the file at a row count that
// was no longer true (a producer that kept the count from before a
// compaction), or a write was cut short over it. Read as a record, it would
// fail on its first number with nothing said of the file.
void CheckRowsAreRecords(const std::filesystem::path& path, std::string_view rows, std::size_t recordLength) {
  // The step is the record length, which the caller has already matched against the fields, so it
  // is at least 2 and the loop advances.
  for (std::size_t row = 0, at = 0; at < rows.size(); ++row, at += recordLength) {
    const char flag = rows[at];
    // An ordinary row is passed after a look at its first byte; the rest of a row is searched just
    // when that byte is zero.
    if (flag != kDbfEndOfFile && flag != '\0') continue;
    const std::string_view record = rows.substr(at, recordLength);
    if (flag == kDbfEndOfFile)
      throw Failure(Message::Of(kRowNotARecord, row + 1, NameOf(path), Message::Of(kBeginsWithEndMark)));
    // A zero in the flag byte alone is not enough to refuse the row: one other byte that is not
    // zero lets it through.
    if (record.find_first_not_of('\0') == std::string_view::npos)
      throw Failure(Message::Of(kRowNotARecord, row + 1, NameOf(path), Message::Of(kAllZeros, recordLength)));
  }
}

}  // namespace

DbfTable DbfTable::Open(const std::filesystem::path& path) { return FromImage(path, ReadWholeFile(path)); }

DbfTable DbfTable::FromFileBytes(const std::filesystem::path& path, FileBytes image) {
  return FromImage(path, std::move(image));
}

DbfTable DbfTable::FromBytes(const std::filesystem::path& path, std::string_view bytes) {
  return FromImage(path, FileBytes(bytes.begin(), bytes.end()));
}

// The order of the checks is what keeps each read within the file: size before the fixed header,
// end mark before the descriptors, record length before the row positions. The table takes over
// the image at the very end, once nothing can be refused any more.
DbfTable DbfTable::FromImage(const std::filesystem::path& path, FileBytes image) {
  const auto invalid = [&](const Message& reason) { return Failure(Message::Of(kInvalidTable, NameOf(path), reason)); };
  const std::string_view bytes(image.data(), image.size());
  if (bytes.size() < kDbfHeaderSize) throw invalid(Message::Of(kTooShort, bytes.size()));
  const unsigned version = Byte(bytes, kDbfVersionAt);
  if (version != kDbfVersionPlain && version != kDbfVersionMemo && version != kDbfVersionIvMemo)
    throw invalid(Message::Of(kVersion, Hex(version)));
  const DbfHeaderFacts facts = ReadDbfHeader(bytes);
  const std::uint64_t rowCount = facts.rowCount;
  const std::size_t headerLength = facts.headerLength;
  const std::size_t recordLength = facts.recordLength;
  // The rows are cut out from headerLength on further down, so it must lie within the file.
  if (headerLength > bytes.size()) throw invalid(Message::Of(kEndsInHeader));

  std::size_t fieldCount = 0;
  // Counts descriptors by stepping from one to the next and looking for the end mark just at their
  // first bytes, so the same byte inside a descriptor does not end the list. Finding the mark also
  // proves that the descriptors before it are complete.
  for (;; ++fieldCount) {
    const std::size_t at = kDbfHeaderSize + kDbfDescriptorSize * fieldCount;
    if (at >= bytes.size()) throw invalid(Message::Of(kNoEndMark));
    if (bytes[at] == kDbfFieldListEnd) break;
    // Reached with 255 descriptors counted and no end mark at the next place, which means a 256th
    // field.
    if (fieldCount == kDbfMaxFields) throw invalid(Message::Of(kTooManyFields));
  }
  if (fieldCount == 0) throw invalid(Message::Of(kNoFields));
  // The 1 is the end mark. With dBase's 32 bytes of fixed header and 32 for each descriptor, 3
  // fields need 32 + 96 + 1 = 129 bytes.
  const std::size_t expectedHeader = kDbfHeaderSize + kDbfDescriptorSize * fieldCount + 1;
  // Some writers leave room after the field list (a NUL, dBase IV's and
  // FoxPro's backlink): the rows begin where the header says, as every reader
  // takes them.
  if (headerLength < expectedHeader)
    throw invalid(Message::Of(kHeaderLength, headerLength, fieldCount, expectedHeader));

  DbfTable table;
  table.path_ = path;
  const unsigned driver = Byte(bytes, kDbfLanguageDriverAt);
  const std::optional<CodePage> page = PageOfDriver(driver);
  // An unknown driver byte is not refused yet. Windows-1251 stands in so that field names can be
  // decoded and faults in the structure are reported first; the check on page below stops such a
  // table from being returned.
  table.page_ = page.value_or(CodePage::kWindows1251);
  std::size_t offset = 0;
  for (std::size_t i = 0; i < fieldCount; ++i) {
    const std::string_view descriptor = bytes.substr(kDbfHeaderSize + kDbfDescriptorSize * i, kDbfDescriptorSize);
    std::string_view name = descriptor.substr(0, kDbfFieldNameSize);
    // The name ends at the first NUL. Without one, find gives npos and the full width of the name
    // is kept.
    name = name.substr(0, name.find('\0'));
    // A field without a name is called by its number, counted from 1, in the messages below.
    const Message shown = name.empty() ? Message::Of(kFieldNumber, i + 1) : Message(std::string(name));
    const char type = descriptor[kDbfFieldTypeAt];
    const int width = static_cast<int>(Byte(descriptor, kDbfFieldWidthAt));
    const int decimals = static_cast<int>(Byte(descriptor, kDbfFieldDecimalsAt));
    if (!IsKnownType(type)) {
      // A printable type is shown as a letter in quotes, such as 'M'; blanks, control bytes and
      // bytes from 0x7F up are shown in hexadecimal.
      const std::string shownType =
          type > ' ' && type < 0x7F ? "'" + std::string(1, type) + "'" : Hex(Byte(descriptor, kDbfFieldTypeAt));
      throw invalid(Message::Of(kUnsupportedType, shown, shownType));
    }
    if (name.empty()) throw invalid(Message::Of(kNoName, shown));
    if (width == 0) throw invalid(Message::Of(kWidthZero, shown));
    // Reading is more lenient than Create, which also wants room for a digit before the point: 4
    // decimals in a width of 5 are taken here.
    if ((type == 'N' || type == 'F') && decimals >= width)
      throw invalid(Message::Of(kDecimals, shown, decimals, width));
    // Decimals are set to 0 for types that are not numbers, whatever the descriptor holds. The
    // offset is the sum of the widths before this field.
    table.fields_.push_back(DbfField{DecodeToUtf8(name, table.page_), static_cast<DbfFieldType>(type), width,
                                     type == 'N' || type == 'F' ? decimals : 0, offset});
    offset += static_cast<std::size_t>(width);
  }
  // The 1 is the deleted flag in front of the fields: widths 10 and 8 make a record of 19 bytes.
  if (recordLength != offset + 1) throw invalid(Message::Of(kRecordLength, recordLength, offset + 1));
  // Kept in 64 bits until it has been compared with the file size; after that the casts to size_t
  // below lose nothing.
  const std::uint64_t dataEnd = DbfRowOffset(headerLength, recordLength, rowCount);
  if (dataEnd > bytes.size()) throw invalid(Message::Of(kShorterThanHeader));
  if (!page) throw Failure(Message::Of(kCodePage, NameOf(path), Hex(driver)));
  CheckNoUncountedRows(path, bytes.substr(static_cast<std::size_t>(dataEnd)), rowCount, recordLength);
  CheckRowsAreRecords(path, bytes.substr(headerLength, static_cast<std::size_t>(dataEnd) - headerLength), recordLength);

  table.headerLength_ = headerLength;
  table.recordLength_ = recordLength;
  table.rowCount_ = static_cast<std::size_t>(rowCount);
  // Must come before the resize and the move: bytes is a view into image, and tail_ takes its own
  // copy.
  table.tail_ = bytes.substr(static_cast<std::size_t>(dataEnd));
  image.resize(static_cast<std::size_t>(dataEnd));
  table.image_ = std::move(image);
  return table;
}

// Writes the header as bytes and sends it through FromImage, so a new table obeys the same checks
// as an opened one and gets its offsets in the same place.
DbfTable DbfTable::Create(const std::filesystem::path& path, const std::vector<DbfFieldSpec>& fields, CodePage page) {
  const auto refuse = [&](const std::string& name, const std::string& reason) {
    return Failure(NameOf(path) + ": cannot create field " + name + ": " + reason);
  };
  if (fields.empty() || fields.size() > kDbfMaxFields)
    throw Failure(NameOf(path) + ": a table has 1 to 255 fields, not " + std::to_string(fields.size()));
  std::string header(kDbfHeaderSize, '\0');
  // Starts at 1 for the deleted flag.
  std::size_t recordLength = 1;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const DbfFieldSpec& wanted = fields[i];
    const std::string name = AsciiUpper(wanted.name);
    // The limit of 10 leaves a NUL in the name's place in the descriptor, where FromImage cuts the
    // name off.
    const bool nameOk = !name.empty() && name.size() <= 10 && std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!nameOk) throw refuse(wanted.name, "a name is 1 to 10 letters, digits or underscores");
    // Compares with the earlier specifications as the caller spelled them, so the comparison has
    // to ignore case: "id" and "ID" are the same field.
    for (std::size_t j = 0; j < i; ++j)
      if (EqualIgnoringAsciiCase(fields[j].name, name)) throw refuse(name, "the name is used twice");
    const bool numeric = IsNumeric(wanted.type);
    const bool widthOk = wanted.type == DbfFieldType::kCharacter ? wanted.width >= 1 && wanted.width <= 255
                         : numeric                               ? wanted.width >= 1 && wanted.width <= 20
                         : wanted.type == DbfFieldType::kDate
                             ? wanted.width == 8
                             : wanted.type == DbfFieldType::kLogical && wanted.width == 1;
    if (!widthOk) throw refuse(name, "width " + std::to_string(wanted.width) + " is not allowed for its type");
    // The 2 leaves room for one digit and the point: a width of 10 allows up to 8 decimals, and a
    // width of 1 or 2 allows none.
    const bool decimalsOk =
        wanted.decimals == 0 || (numeric && wanted.decimals > 0 && wanted.decimals <= wanted.width - 2);
    if (!decimalsOk) throw refuse(name, std::to_string(wanted.decimals) + " decimals are not allowed here");
    std::string descriptor(kDbfDescriptorSize, '\0');
    // Replaces as many bytes as it puts in, so the descriptor keeps its length and the rest of the
    // name stays NUL.
    descriptor.replace(0, name.size(), name);
    descriptor[kDbfFieldTypeAt] = static_cast<char>(wanted.type);
    // A width up to 255 fits one byte; FromImage reads it back through Byte as unsigned.
    descriptor[kDbfFieldWidthAt] = static_cast<char>(wanted.width);
    descriptor[kDbfFieldDecimalsAt] = static_cast<char>(wanted.decimals);
    header += descriptor;
    recordLength += static_cast<std::size_t>(wanted.width);
  }
  header += kDbfFieldListEnd;
  header[kDbfVersionAt] = static_cast<char>(kDbfVersionPlain);
  PutToday(header.data());
  // Taken after the end mark was added, since the header length includes it.
  PutWord16(header.data() + kDbfHeaderLengthAt, static_cast<unsigned>(header.size()));
  // Fits 16 bits even at the limits: 255 fields of 255 bytes and the flag are 65026.
  PutWord16(header.data() + kDbfRecordLengthAt, static_cast<unsigned>(recordLength));
  header[kDbfLanguageDriverAt] = static_cast<char>(page == CodePage::kCp866 ? kDbfDriverCp866 : kDbfDriverWindows1251);
  DbfTable table = FromImage(path, FileBytes(header.begin(), header.end()));
  // The header was passed on without an end mark, so the tail is empty until now. Being kept
  // apart, the mark stays behind rows that are appended later.
  table.tail_.assign(1, kDbfEndOfFile);
  return table;
}

std::string DbfTable::FileName() const { return NameOf(path_); }

// With a header of 129 bytes and rows of 19, row 2 begins at 129 + 38 = 167. Passing the row count
// gives the end of the image, which Append uses to undo a row; so there is no range check here.
std::size_t DbfTable::RowAt(std::size_t row) const {
  return static_cast<std::size_t>(DbfRowOffset(headerLength_, recordLength_, row));
}

std::optional<std::size_t> DbfTable::FindField(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (EqualIgnoringAsciiCase(fields_[i].name, name)) return i;
  return std::nullopt;
}

std::size_t DbfTable::Field(std::string_view name) const {
  if (auto index = FindField(name)) return *index;
  throw Failure(Message::Of(kFieldMissing, FileName(), AsciiUpper(name)));
}

// Built from the members, so it follows an Append at once.
DbfHeaderFacts DbfTable::Layout() const {
  DbfHeaderFacts layout;
  layout.headerLength = headerLength_;
  layout.recordLength = recordLength_;
  layout.rowCount = static_cast<std::uint32_t>(rowCount_);
  return layout;
}

// Looks at the flag of each row on every call, as no count of live rows is kept.
std::size_t DbfTable::LiveRowCount() const {
  std::size_t live = 0;
  for (std::size_t row = 0; row < rowCount_; ++row) live += IsDeleted(row) ? 0 : 1;
  return live;
}

// Field 0 serves to check the row, for FromImage accepts no table without fields.
bool DbfTable::IsDeleted(std::size_t row) const {
  CheckCell(row, 0);
  return image_[RowAt(row)] == kDbfDeletedRow;
}

void DbfTable::CheckCell(std::size_t row, std::size_t field) const {
  if (row >= rowCount_)
    throw Failure(FileName() + ": there is no row " + std::to_string(row + 1) + " (the table has " +
                  std::to_string(rowCount_) + ")");
  if (field >= fields_.size())
    throw Failure(FileName() + ": there is no field number " + std::to_string(field + 1) + " (the table has " +
                  std::to_string(fields_.size()) + ")");
}

// The 1 steps over the deleted flag. The view points into image_, so it must not be kept across an
// Append, which may move the bytes, and it shows later changes by Set.
std::string_view DbfTable::FieldBytes(std::size_t row, std::size_t field) const {
  CheckCell(row, field);
  const DbfField& f = fields_[field];
  return std::string_view(image_.data() + RowAt(row) + 1 + f.offset, static_cast<std::size_t>(f.width));
}

char* DbfTable::FieldData(std::size_t row, std::size_t field) {
  CheckCell(row, field);
  return image_.data() + RowAt(row) + 1 + fields_[field].offset;
}

// Does not return, and callers rely on that: after it they use an optional without testing it
// again, and the number case in Get does not run on into the date case.
void DbfTable::FailCell(const Message& what) const { throw Failure(Message::Of(kInFile, FileName(), what)); }

// Other types go through Get, so a number field full of asterisks throws here too instead of
// counting as empty.
bool DbfTable::IsEmptyText(std::size_t row, std::size_t field) const {
  if (fields_.at(field).type == DbfFieldType::kCharacter) return TrimRight(FieldBytes(row, field), kCellBlanks).empty();
  return Get(row, field).ToText().empty();
}

bool DbfTable::TextFits(std::size_t row, std::size_t field, CodePage page) const {
  const std::string_view bytes = FieldBytes(row, field);
  return std::all_of(bytes.begin(), bytes.end(),
                     [&](char c) { return ByteFitsCodePage(static_cast<unsigned char>(c), page_, page); });
}

// Blank cells become Null in each of the types before anything is parsed. Text loses blanks on the
// right alone, while the other types are trimmed on both sides because numbers are right-aligned.
// Dates and logicals come back as their text; their form is checked on writing.
Value DbfTable::Get(std::size_t row, std::size_t field) const {
  const std::string_view raw = FieldBytes(row, field);
  const DbfField& f = fields_[field];
  switch (f.type) {
    case DbfFieldType::kCharacter: {
      const std::string_view text = TrimRight(raw, kCellBlanks);
      if (text.empty()) return Value::Null();
      return Value(Decode(text, page_));
    }
    case DbfFieldType::kNumeric:
    case DbfFieldType::kFloat: {
      const std::string_view text = Trim(raw, kCellBlanks);
      if (text.empty()) return Value::Null();
      // The producer writes asterisks for a number too wide for the field: the amount is lost, not empty.
      if (text.find_first_not_of('*') == std::string_view::npos) FailCell(Message::Of(kAsterisks, Where(row, f)));
      const char* first = text.data();
      const char* last = first + text.size();
      // A whole number must use up the text. "12.5" in a field without decimals stops at the
      // point, and a number beyond int64 reports an error; both go on to the steps below.
      if (f.decimals == 0) {
        std::int64_t whole = 0;
        const auto [end, ec] = std::from_chars(first, last, whole);
        if (ec == std::errc() && end == last) return Value(whole);
      }
      // Beyond 15 significant digits a double no longer holds every amount:
      // such a number is kept exact.
      if (const auto exact = ParseDecimal(text); exact && HoldsMoreThanADouble(*exact)) return Value(*exact);
      double number = 0;
      const auto [end, ec] = std::from_chars(first, last, number);
      // The end must be reached here as well, so "12A" is refused. from_chars also reads words
      // such as "inf" and "nan", which isfinite turns away.
      if (ec == std::errc() && end == last && std::isfinite(number)) return Value(number);
      FailCell(Message::Of(kHoldsNoNumber, Where(row, f), DecodeToUtf8(text, page_)));
    }
    case DbfFieldType::kDate: {
      const std::string_view text = Trim(raw, kCellBlanks);
      if (text.empty()) return Value::Null();
      return Value(Decode(text, page_));
    }
    case DbfFieldType::kLogical: {
      const std::string_view text = Trim(raw, kCellBlanks);
      if (text.empty() || text == "?") return Value::Null();
      return Value(Decode(text, page_));
    }
  }
  return Value::Null();
}

// The cell is encoded in full before the first byte is copied, so a Failure leaves the old value
// in place. The encoders return exactly the field's width, which keeps the copy inside the cell
// and overwrites what was there.
void DbfTable::Set(std::size_t row, std::size_t field, const Value& value) {
  // EncodeCell indexes fields_ without a check of its own, so this has to come first.
  CheckCell(row, field);
  const std::string bytes = EncodeCell(row, field, value);
  std::copy(bytes.begin(), bytes.end(), FieldData(row, field));
}

std::string DbfTable::EncodeCell(std::size_t row, std::size_t field, const Value& value) const {
  const DbfField& f = fields_[field];
  if (value.IsNull()) return std::string(static_cast<std::size_t>(f.width), ' ');
  switch (f.type) {
    case DbfFieldType::kCharacter:
      return EncodeText(row, f, value);
    case DbfFieldType::kNumeric:
    case DbfFieldType::kFloat:
      return EncodeNumber(row, f, value);
    case DbfFieldType::kDate:
      return EncodeDate(row, f, value);
    case DbfFieldType::kLogical:
      return EncodeLogical(row, f, value);
  }
  return {};
}

std::string DbfTable::EncodeText(std::size_t row, const DbfField& field, const Value& value) const {
  const std::string text = value.ToText();
  // Encoding comes before the width check because the width counts bytes of the code page, not of
  // UTF-8: 10 Cyrillic letters are 20 bytes in UTF-8 but fit a field of width 10.
  std::optional<std::string> bytes = EncodeFromUtf8(text, page_);
  if (!bytes)
    FailCell(Message::Of(kCharacter, Where(row, field), page_ == CodePage::kCp866 ? "CP866" : "Windows-1251"));
  if (bytes->size() > static_cast<std::size_t>(field.width))
    FailCell(Message::Of(kTextTooLong, Utf8Length(text), Where(row, field)));
  bytes->resize(static_cast<std::size_t>(field.width), ' ');
  // The move is spelled out because returning the content of an optional would copy it.
  return std::move(*bytes);
}

// Sorts the value into one of three ways: exact decimals return early through FixedText, whole
// numbers are printed as int64, and the rest are printed as a double. All three end in
// FittedNumber, which checks the width.
std::string DbfTable::EncodeNumber(std::size_t row, const DbfField& field, const Value& value) const {
  // Keep whole numbers exact: an int64 or a whole-number text never goes through a double.
  std::optional<std::int64_t> whole;
  std::optional<double> real;
  if (value.IsInteger()) whole = value.Integer();
  if (value.IsFloat()) real = value.Float();
  if (value.IsDecimal()) {
    // Exact to the field's decimals, halves away from zero.
    const auto units = ScaledUnits(value.DecimalNumber(), field.decimals, HalfRounding::kAwayFromZero);
    if (!units) FailCell(Message::Of(kDoesNotFit, value.ToText(), Where(row, field)));
    return FittedNumber(row, field, FixedText(*units, field.decimals));
  }
  if (value.IsText()) {
    const std::string_view text = Trim(value.Text(), kCellBlanks);
    // Calls itself once with a decimal value, which takes the branch above. This must precede the
    // double, which would round the digits away.
    if (const auto exact = ParseDecimal(text); exact && HoldsMoreThanADouble(*exact))
      return EncodeNumber(row, field, Value(*exact));
    std::int64_t parsed = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // "12.50" stops at the point, so it is not whole and goes on to ParseNumber.
    if (!text.empty() && ec == std::errc() && end == text.data() + text.size())
      whole = parsed;
    else
      real = ParseNumber(value.Text());
    if (!whole && !real) FailCell(Message::Of(kTextNoNumber, value.Text(), Where(row, field)));
  }
  if (real && !std::isfinite(*real)) FailCell(Message::Of(kValueNoNumber, value.ToText(), Where(row, field)));

  // Formatting by to_chars ignores the locale, so a Russian LC_NUMERIC cannot put a comma in the file.
  std::array<char, 400> buffer{};
  char* const first = buffer.data();
  std::to_chars_result result{};
  if (whole) {
    result = std::to_chars(first, first + buffer.size(), *whole);
    // A whole number gets its zeros by hand: 5 with 2 decimals becomes "5.00". The longest case,
    // 20 characters for the lowest int64, a point and 254 decimals, takes 275 bytes and fits the
    // buffer.
    if (field.decimals > 0 && result.ec == std::errc() &&
        static_cast<std::size_t>(result.ptr - first) + 1 + field.decimals <= buffer.size()) {
      *result.ptr++ = '.';
      result.ptr = std::fill_n(result.ptr, field.decimals, '0');
    }
  } else {
    result = std::to_chars(first, first + buffer.size(), *real, std::chars_format::fixed, field.decimals);
  }
  if (result.ec != std::errc()) FailCell(Message::Of(kDoesNotFit, value.ToText(), Where(row, field)));
  return FittedNumber(row, field, std::string(first, result.ptr));
}

std::string DbfTable::FittedNumber(std::size_t row, const DbfField& field, std::string text) const {
  // A negative number that rounds to zero must not leave a "-0.00" behind.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  if (text.size() > static_cast<std::size_t>(field.width)) FailCell(Message::Of(kDoesNotFit, text, Where(row, field)));
  // "12.50" in a width of 10 gets five spaces in front.
  return std::string(static_cast<std::size_t>(field.width) - text.size(), ' ') + text;
}

std::string DbfTable::EncodeDate(std::size_t row, const DbfField& field, const Value& value) const {
  const std::string text = value.ToText();
  // The digits are tested first so that stoi below cannot throw. The day is held to 1 to 31
  // whatever the month.
  const bool digits =
      text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const int month = digits ? std::stoi(text.substr(4, 2)) : 0;
  const int day = digits ? std::stoi(text.substr(6, 2)) : 0;
  if (!digits || month < 1 || month > 12 || day < 1 || day > 31)
    FailCell(Message::Of(kNoDate, text, Where(row, field)));
  // Create makes date fields 8 wide, but an opened table may bring one of another width, so the
  // fit is checked and a wider one is padded.
  if (text.size() > static_cast<std::size_t>(field.width)) FailCell(Message::Of(kDoesNotFit, text, Where(row, field)));
  return text + std::string(static_cast<std::size_t>(field.width) - text.size(), ' ');
}

std::string DbfTable::EncodeLogical(std::size_t row, const DbfField& field, const Value& value) const {
  const std::string text = value.ToText();
  // The length is tested first, so text[0] is read just when there is one character.
  if (text.size() != 1 || std::string_view("TtFfYyNn?").find(text[0]) == std::string_view::npos)
    FailCell(Message::Of(kNoLogical, text, Where(row, field)));
  // A width is at least 1 in any table that FromImage or Create let through, so the subtraction
  // cannot wrap around.
  return text + std::string(static_cast<std::size_t>(field.width) - 1, ' ');
}

// Changes the flag byte alone. The row still counts in rowCount_ and keeps its index, and deleting
// it twice does no harm.
void DbfTable::Delete(std::size_t row) {
  CheckCell(row, 0);
  image_[RowAt(row)] = kDbfDeletedRow;
}

std::size_t DbfTable::Append(const std::vector<Value>& values) {
  if (values.size() > fields_.size())
    throw Failure(FileName() + ": a row of " + std::to_string(values.size()) + " values does not fit a table of " +
                  std::to_string(fields_.size()) + " fields");
  // The header holds the count in 32 bits, so one more row would wrap it to 0.
  if (rowCount_ >= 0xFFFFFFFFu) throw Failure(FileName() + ": the table cannot hold more rows");
  const std::size_t row = rowCount_;
  // Blanks are the stored form of Null, so fields that get no value are already right.
  image_.insert(image_.end(), recordLength_, ' ');
  image_[RowAt(row)] = kDbfLiveRow;
  // Raised before the values are set, because CheckCell refuses a row at or beyond the count.
  ++rowCount_;
  try {
    for (std::size_t field = 0; field < values.size(); ++field) Set(row, field, values[field]);
  } catch (...) {
    // After the count is lowered, RowAt gives the start of the failed row, which is the old end of
    // the image.
    --rowCount_;
    image_.resize(RowAt(rowCount_));
    throw;
  }
  // The header's count is written after all values have succeeded, so the undo above has nothing
  // to restore there.
  PutRowCount(image_.data(), rowCount_);
  return row;
}

void DbfTable::Save() const { SaveAs(path_); }

void DbfTable::SaveAs(const std::filesystem::path& path) const {
  // Just the fixed part of the header is copied, to put today's date into it; the image in memory
  // keeps its old date. The pieces are passed in file order: header, field list with rows, tail.
  std::string header(image_.data(), kDbfHeaderSize);
  PutToday(header.data());
  ReplaceFile(path, {header, std::string_view(image_.data() + kDbfHeaderSize, image_.size() - kDbfHeaderSize), tail_});
}

// Gathers the live rows into a new string and puts a matching count into the copied header, so
// image_ and row numbers held by callers stay valid.
void DbfTable::SavePackedAs(const std::filesystem::path& path) const {
  std::string header(image_.data(), kDbfHeaderSize);
  PutToday(header.data());
  std::string rows;
  rows.reserve(LiveRowCount() * recordLength_);
  for (std::size_t row = 0; row < rowCount_; ++row) {
    if (!IsDeleted(row)) rows.append(image_.data() + RowAt(row), recordLength_);
  }
  // Counts from the bytes gathered: 5 rows of 19 bytes with 2 deleted leave 57 bytes, which is 3
  // rows.
  PutRowCount(header.data(), rows.size() / recordLength_);
  // The second piece runs up to headerLength_, so bytes that a writer left after the field list
  // are kept and the rows still begin where the header says.
  ReplaceFile(path,
              {header, std::string_view(image_.data() + kDbfHeaderSize, headerLength_ - kDbfHeaderSize), rows, tail_});
}

}  // namespace paytrans
