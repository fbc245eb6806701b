#include "exchange/file_fingerprint.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace paytrans {

namespace {

// Bytes 1-3 hold the date of the last update and 4-7 the row count: an
// append changes both.
constexpr std::size_t kVersionByte = 1;
constexpr std::size_t kFixedHeaderFrom = 8;
constexpr std::size_t kMinHeader = 32;

std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
  hash ^= word * 0x9E3779B97F4A7C15ull;
  hash = (hash << 31) | (hash >> 33);
  return hash * 0xBF58476D1CE4E5B9ull;
}

// A fast hash to notice changes made by another program, not to resist a
// forger: eight bytes at a time, the length mixed in at the end.
std::uint64_t Hash(std::uint64_t hash, std::string_view bytes) {
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    hash = Mix(hash, word);
  }
  std::uint64_t last = 0;
  std::memcpy(&last, bytes.data() + i, bytes.size() - i);
  hash = Mix(hash, last);
  return Mix(hash, bytes.size());
}

std::uint64_t HashOf(std::string_view image, std::size_t headerLength, std::size_t rowBytes) {
  std::uint64_t hash = Hash(0x50415954524E53ull, image.substr(0, kVersionByte));
  hash = Hash(hash, image.substr(kFixedHeaderFrom, headerLength - kFixedHeaderFrom));
  return Hash(hash, image.substr(headerLength, rowBytes));
}

std::size_t Little(std::string_view bytes, std::size_t at, std::size_t length) {
  std::size_t value = 0;
  for (std::size_t i = 0; i < length; ++i)
    value |= static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

}  // namespace

FileFingerprint FingerprintOf(std::string_view image, std::size_t headerLength, std::size_t recordLength,
                              std::size_t rows) {
  return {headerLength, recordLength, rows, HashOf(image, headerLength, rows * recordLength)};
}

FileChange CompareWithRead(std::string_view current, const FileFingerprint& read) {
  FileChange change;
  const std::size_t readEnd = read.headerLength + read.rows * read.recordLength;
  if (current.size() < kMinHeader || read.headerLength < kMinHeader || read.recordLength == 0) return change;
  if (Little(current, 8, 2) != read.headerLength || Little(current, 10, 2) != read.recordLength) return change;
  const std::size_t count = Little(current, 4, 4);
  if (count < read.rows || current.size() < readEnd) return change;
  if (HashOf(current, read.headerLength, read.rows * read.recordLength) != read.hash) return change;
  const std::size_t present = (current.size() - read.headerLength) / read.recordLength;
  if (present != count) {
    change.kind = FileChange::Kind::kUnsettled;
    return change;
  }
  change.kind = FileChange::Kind::kRowsOnlyAppended;
  const std::size_t countEnd = read.headerLength + count * read.recordLength;
  change.appendedRows = current.substr(readEnd, countEnd - readEnd);
  change.appendedCount = count - read.rows;
  change.tail = current.substr(countEnd);
  return change;
}

std::string FingerprintText(const FileFingerprint& fingerprint) {
  char hash[17];
  const auto end = std::to_chars(hash, hash + 16, fingerprint.hash, 16).ptr;
  return std::to_string(fingerprint.headerLength) + " " + std::to_string(fingerprint.recordLength) + " " +
         std::to_string(fingerprint.rows) + " " + std::string(hash, end);
}

namespace {

template <typename Number>
bool ParseNumber(std::string_view& text, Number& number, int base, bool last) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
  if (error != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  if (last) return text.empty();
  if (text.empty() || text.front() != ' ') return false;
  text.remove_prefix(1);
  return !text.empty() && text.front() != ' ' && text.front() != '+' && text.front() != '-';
}

}  // namespace

bool ParseFingerprint(std::string_view text, FileFingerprint& fingerprint) {
  FileFingerprint parsed;
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  if (!ParseNumber(text, parsed.headerLength, 10, false) || !ParseNumber(text, parsed.recordLength, 10, false) ||
      !ParseNumber(text, parsed.rows, 10, false) || !ParseNumber(text, parsed.hash, 16, true))
    return false;
  fingerprint = parsed;
  return true;
}

}  // namespace paytrans
