#pragma once

// The fixed part of a dBase III/IV table file, shared by the codec and by
// whatever reads or changes a table's bytes in place: where each fact sits,
// and what the bytes say of a write another program has not finished.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace paytrans {

// The first 32 bytes of the file; the field list follows.
inline constexpr std::size_t kDbfHeaderSize = 32;
// Byte 0: the version; 0x03 dBase III without memo, 0x83 with, 0x8B dBase IV
// with memo.
inline constexpr std::size_t kDbfVersionAt = 0;
inline constexpr unsigned char kDbfVersionPlain = 0x03;
inline constexpr unsigned char kDbfVersionMemo = 0x83;
inline constexpr unsigned char kDbfVersionIvMemo = 0x8B;
// Bytes 1-3: the date of the last update, as year - 1900, month, day.
inline constexpr std::size_t kDbfUpdateDateAt = 1;
inline constexpr std::size_t kDbfUpdateDateSize = 3;
// Bytes 4-7: the row count, little-endian.
inline constexpr std::size_t kDbfRowCountAt = 4;
inline constexpr std::size_t kDbfRowCountSize = 4;
// Bytes 8-9: the header's length with the field list; 10-11: a row's length.
inline constexpr std::size_t kDbfHeaderLengthAt = 8;
inline constexpr std::size_t kDbfRecordLengthAt = 10;
// Byte 14: dBase IV's mark of a transaction begun and not yet ended.
inline constexpr std::size_t kDbfTransactionAt = 14;
// Byte 28: a production index (.MDX) belongs to the table.
inline constexpr std::size_t kDbfProductionIndexAt = 28;
// Byte 29: the language driver, which names the texts' code page. Those the
// program reads: none given (0x00), Windows Cyrillic (0xC9, and 0x57, which
// says the system's ANSI page: a Russian producer's is Windows-1251) and DOS
// Russian (0x26, and 0x65 of the older drivers), both CP866.
inline constexpr std::size_t kDbfLanguageDriverAt = 29;
inline constexpr unsigned char kDbfDriverNone = 0x00;
inline constexpr unsigned char kDbfDriverWindows1251 = 0xC9;
inline constexpr unsigned char kDbfDriverAnsi = 0x57;
inline constexpr unsigned char kDbfDriverCp866 = 0x26;
inline constexpr unsigned char kDbfDriverDosRussian = 0x65;

// The field list: one 32-byte descriptor a field, then the end mark. A
// descriptor holds the name (up to 10 characters, NUL-padded to 11 bytes), the
// type letter, and at 16 and 17 the width and the decimals.
inline constexpr std::size_t kDbfDescriptorSize = 32;
inline constexpr std::size_t kDbfFieldNameSize = 11;
inline constexpr std::size_t kDbfFieldTypeAt = 11;
inline constexpr std::size_t kDbfFieldWidthAt = 16;
inline constexpr std::size_t kDbfFieldDecimalsAt = 17;
inline constexpr char kDbfFieldListEnd = 0x0D;
inline constexpr std::size_t kDbfMaxFields = 255;

// A row's first byte: live, or marked deleted.
inline constexpr char kDbfLiveRow = ' ';
inline constexpr char kDbfDeletedRow = '*';
// The byte that may follow the last row.
inline constexpr char kDbfEndOfFile = 0x1A;

// The facts of the first kDbfHeaderSize bytes.
struct DbfHeaderFacts {
  std::uint32_t rowCount = 0;
  std::size_t headerLength = 0;
  std::size_t recordLength = 0;
  bool transactionOpen = false;
  bool productionIndex = false;
};

// Reads the facts from `header`, which holds at least kDbfHeaderSize bytes.
DbfHeaderFacts ReadDbfHeader(std::string_view header);

// Where row `row` (from 0) begins in the file: its deletion flag, after the
// header and the rows before it. Row `rowCount` is where the rows end.
constexpr std::uint64_t DbfRowOffset(std::size_t headerLength, std::size_t recordLength, std::uint64_t row) {
  return headerLength + row * recordLength;
}
constexpr std::uint64_t DbfRowOffset(const DbfHeaderFacts& layout, std::uint64_t row) {
  return DbfRowOffset(layout.headerLength, layout.recordLength, row);
}

// `count` as the four bytes of the row count.
std::string DbfRowCountBytes(std::uint32_t count);

// Today's local date as the three bytes of the last update.
std::string DbfUpdateDateToday();

// What a table's bytes say of a write another program is in the middle of.
enum class DbfWriteState {
  kSettled,          // nothing unfinished (or not a table at all: the codec says what is wrong)
  kRowNotWhole,      // the header counts a row whose bytes are not all there yet
  kRowsBeyondCount,  // a whole row stands after the counted ones: the count is not raised yet
  kTransactionOpen,  // byte 14: a dBase IV transaction is under way
};

// Judges the whole file's `bytes`.
DbfWriteState WriteStateOf(std::string_view bytes);

}  // namespace paytrans
