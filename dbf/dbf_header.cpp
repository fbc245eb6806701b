/*
 * Decodes the fixed header of a dBase table, encodes the row count and update date for it, and
 * judges from a whole file's bytes whether a write is unfinished. The judgement compares where the
 * counted rows should end with where the bytes really end. No state is kept between calls.
 */
#include "dbf/dbf_header.h"

#include <algorithm>
#include <ctime>

#include "platform/local_time.h"

namespace paytrans {

namespace {

unsigned Byte(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

unsigned Word16(std::string_view bytes, std::size_t at) { return Byte(bytes, at) | Byte(bytes, at + 1) << 8; }

}  // namespace

DbfHeaderFacts ReadDbfHeader(std::string_view header) {
  DbfHeaderFacts facts;
  facts.rowCount = Word16(header, kDbfRowCountAt) | static_cast<std::uint32_t>(Word16(header, kDbfRowCountAt + 2))
                                                        << 16;
  facts.headerLength = Word16(header, kDbfHeaderLengthAt);
  facts.recordLength = Word16(header, kDbfRecordLengthAt);
  facts.transactionOpen = header[kDbfTransactionAt] != 0;
  facts.productionIndex = header[kDbfProductionIndexAt] != 0;
  return facts;
}

std::string DbfRowCountBytes(std::uint32_t count) {
  std::string bytes(kDbfRowCountSize, '\0');
  // Lowest byte first: 300 becomes 2C 01 00 00.
  for (std::size_t i = 0; i < kDbfRowCountSize; ++i) bytes[i] = static_cast<char>(count >> (8 * i) & 0xFF);
  return bytes;
}

std::string DbfUpdateDateToday() {
  const std::tm local = LocalTime(std::time(nullptr));
  // tm_year already counts from 1900, so 2024 gives 124; tm_mon counts from 0, hence the + 1.
  return {static_cast<char>(std::clamp(local.tm_year, 0, 255)), static_cast<char>(local.tm_mon + 1),
          static_cast<char>(local.tm_mday)};
}

DbfWriteState WriteStateOf(std::string_view bytes) {
  // ReadDbfHeader indexes without checking, so shorter input must be turned away first.
  if (bytes.size() < kDbfHeaderSize) return DbfWriteState::kSettled;
  const DbfHeaderFacts facts = ReadDbfHeader(bytes);
  // A file that ends inside its header is no table being appended to.
  if (facts.headerLength < kDbfHeaderSize || facts.headerLength > bytes.size() || facts.recordLength == 0)
    return DbfWriteState::kSettled;
  if (facts.transactionOpen) return DbfWriteState::kTransactionOpen;
  const std::uint64_t rowsEnd = DbfRowOffset(facts, facts.rowCount);
  if (rowsEnd > bytes.size()) return DbfWriteState::kRowNotWhole;
  std::string_view tail = bytes.substr(static_cast<std::size_t>(rowsEnd));
  // The end mark may stand where the last row ended or after a row not yet
  // counted.
  if (!tail.empty() && tail.front() == kDbfEndOfFile) tail.remove_prefix(1);
  if (!tail.empty() && tail.back() == kDbfEndOfFile) tail.remove_suffix(1);
  // With 10-byte rows, a tail of end mark, ten row bytes and end mark is 12 bytes, trimmed to 10:
  // one uncounted row. A shorter remainder is not a whole row and counts as settled.
  return tail.size() >= facts.recordLength ? DbfWriteState::kRowsBeyondCount : DbfWriteState::kSettled;
}

}  // namespace paytrans
