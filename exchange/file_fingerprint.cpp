/*
 * Tells whether a dBase file still holds the rows read earlier, and if so which rows were
 * appended, by means of a short fingerprint instead of a copy of the file. The hash covers the
 * header, less its changing bytes, and then the rows read, as separate parts. A comparison checks
 * layout and row count, then the hash, and only then looks at what follows the rows read. Files on
 * disk take the same path in pieces, so both ways must feed the hash the same parts in the same
 * order. The fingerprint can also be turned into a line of text and parsed back.
 */
#include "exchange/file_fingerprint.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

#include "base/failure.h"

namespace paytrans {

namespace {

constexpr const char* kNotFoundIn = PAYTRANS_TEXT("%1 was not found in %2");
constexpr const char* kNotRead = PAYTRANS_TEXT("%1 could not be read: %2");

// Bytes 1-3 hold the date of the last update and 4-7 the row count: an
// append changes both.
constexpr std::size_t kVersionByte = 1;
// Hashing resumes here, after the version byte, so the date and row count in between stay out of
// the hash.
constexpr std::size_t kFixedHeaderFrom = 8;
constexpr std::size_t kMinHeader = 32;

// Both multipliers are odd and the middle step is a rotation, so no step loses information: from
// the same hash, two different words always give two different results. Changing the constants or
// the order makes stored fingerprints useless.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) {
  hash ^= word * 0x9E3779B97F4A7C15ull;
  hash = (hash << 31) | (hash >> 33);
  return hash * 0xBF58476D1CE4E5B9ull;
}

// A fast hash to notice changes made by another program, not to resist a
// forger: eight bytes at a time, each part's length mixed in at its end, so
// that the bytes may come in pieces of any size.
class ContentHash {
 public:
  void Add(std::string_view bytes) {
    length_ += bytes.size();
    // Fills up a word left unfinished by the call before. After 3 bytes and then 6, five of the
    // six complete the first word and one starts the next.
    while (!bytes.empty() && pending_ != 0) {
      word_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes.front())) << (8 * pending_);
      bytes.remove_prefix(1);
      if (++pending_ == 8) Flush();
    }
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
      std::uint64_t word;
      // On a little-endian machine this yields the same word as the byte-by-byte filling above,
      // which is what makes the piece sizes irrelevant.
      std::memcpy(&word, bytes.data() + i, 8);
      hash_ = Mix(hash_, word);
    }
    // Any bytes left here start at an empty word and number at most 7, so no flush is needed.
    for (; i < bytes.size(); ++i)
      word_ |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * pending_++);
  }
  // The length separates parts that differ only in trailing zero bytes: "a" and "a" followed by a
  // zero byte give the same word but lengths 1 and 2. Resetting all but the hash lets the next
  // part start at a word boundary.
  void EndPart() {
    hash_ = Mix(Mix(hash_, word_), length_);
    word_ = 0;
    pending_ = 0;
    length_ = 0;
  }
  std::uint64_t Value() const { return hash_; }

 private:
  void Flush() {
    hash_ = Mix(hash_, word_);
    word_ = 0;
    pending_ = 0;
  }
  std::uint64_t hash_ = 0x50415954524E53ull;
  std::uint64_t word_ = 0;
  unsigned pending_ = 0;
  std::uint64_t length_ = 0;
};

// The header must have at least 8 bytes, or substr throws.
void AddHeader(ContentHash& hash, std::string_view header) {
  hash.Add(header.substr(0, kVersionByte));
  hash.EndPart();
  hash.Add(header.substr(kFixedHeaderFrom));
  hash.EndPart();
}

std::uint64_t HashOf(std::string_view image, std::size_t headerLength, std::size_t rowBytes) {
  ContentHash hash;
  AddHeader(hash, image.substr(0, headerLength));
  hash.Add(image.substr(headerLength, rowBytes));
  hash.EndPart();
  return hash.Value();
}

// Reads an unsigned little-endian number: the bytes 20 01 in hex give 0x120, or 288. The caller
// must make sure that the bytes exist, as the index is not checked.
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
  // Starts as kChanged, so each early return below means that the file can no longer be matched
  // with what was read.
  FileChange change;
  // With a header of 97 bytes and 3 rows of 40, the rows read end at 217.
  const std::size_t readEnd = read.headerLength + read.rows * read.recordLength;
  // Guards the header fields read next and the division by the record length.
  if (current.size() < kMinHeader || read.headerLength < kMinHeader || read.recordLength == 0) return change;
  if (Little(current, 8, 2) != read.headerLength || Little(current, 10, 2) != read.recordLength) return change;
  const std::size_t count = Little(current, 4, 4);
  if (count < read.rows || current.size() < readEnd) return change;
  if (HashOf(current, read.headerLength, read.rows * read.recordLength) != read.hash) return change;
  // Whole rows that fit after the header, whatever the header counts. With the layout above and a
  // count of 5, a file of 298 bytes holds 5 rows and is settled; 260 bytes hold 4 and 337 hold 6,
  // and both are unsettled.
  const std::size_t present = (current.size() - read.headerLength) / read.recordLength;
  if (present != count) {
    change.kind = FileChange::Kind::kUnsettled;
    return change;
  }
  change.kind = FileChange::Kind::kRowsOnlyAppended;
  const std::size_t countEnd = read.headerLength + count * read.recordLength;
  // In the 298-byte example these are the 80 bytes from 217 to 297, which leaves one byte for the
  // tail.
  change.appendedRows = current.substr(readEnd, countEnd - readEnd);
  change.appendedCount = count - read.rows;
  change.tail = current.substr(countEnd);
  return change;
}

namespace {

// A file open for reading, its failures told by its name.
class OpenFile {
 public:
  OpenFile(const FileHandle& file, const std::filesystem::path& path) : file_(file), path_(path) {}

  std::size_t Size() const {
    try {
      return static_cast<std::size_t>(file_.Size());
    } catch (const std::system_error& error) {
      Fail(error);
    }
  }

  // Up to `length` bytes from `offset`; fewer only where the file ends.
  std::string Read(std::size_t offset, std::size_t length) const {
    std::string bytes(length, '\0');
    try {
      bytes.resize(file_.ReadAt(offset, bytes.data(), length));
    } catch (const std::system_error& error) {
      Fail(error);
    }
    return bytes;
  }

 private:
  // Being noreturn, it lets Size() and Read() end their catch blocks without returning a value.
  [[noreturn]] void Fail(const std::system_error& error) const {
    throw Failure(Message::Of(kNotRead, path_.filename().string(), SystemMessage(error.code())));
  }
  // Both are references, so the handle and the path must outlive this object.
  const FileHandle& file_;
  const std::filesystem::path& path_;
};

FileChange CompareByPieces(const OpenFile& open, const FileFingerprint& read);

}  // namespace

FileChange CompareFileWithRead(const std::filesystem::path& file, const FileFingerprint& read) {
  std::error_code error;
  const FileHandle handle = FileHandle::Open(file, FileHandle::Access::kRead, error);
  if (error && IsMissingFile(error)) {
    std::error_code ignored;
    // A bare file name has no parent path, so it is made absolute to give the message a folder; if
    // that fails, the path is used as given.
    const auto absolute = std::filesystem::absolute(file, ignored);
    throw Failure(Message::Of(kNotFoundIn, file.filename().string(),
                              (absolute.empty() ? file : absolute).parent_path().string()));
  }
  if (error) throw Failure(Message::Of(kNotRead, file.filename().string(), SystemMessage(error)));
  return CompareByPieces(OpenFile(handle, file), read);
}

FileChange CompareOpenFileWithRead(const FileHandle& file, const std::filesystem::path& name,
                                   const FileFingerprint& read) {
  return CompareByPieces(OpenFile(file, name), read);
}

namespace {

// Hashes the rows read in pieces of 1 MiB, then hands the header and whatever follows those rows
// to CompareWithRead as if it were a smaller file.
FileChange CompareByPieces(const OpenFile& open, const FileFingerprint& read) {
  const std::size_t size = open.Size();
  const std::size_t readEnd = read.headerLength + read.rows * read.recordLength;
  // Such a file cannot match, so CompareWithRead answers kChanged through its own size checks.
  if (size < readEnd || read.headerLength < kMinHeader) return CompareWithRead(open.Read(0, size), read);
  const std::string header = open.Read(0, read.headerLength);
  ContentHash hash;
  AddHeader(hash, header);
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  for (std::size_t at = read.headerLength; at < readEnd; at += kPiece) {
    const std::size_t length = std::min(kPiece, readEnd - at);
    const std::string piece = open.Read(at, length);
    if (piece.size() != length) return FileChange{};  // shrank meanwhile
    hash.Add(piece);
  }
  hash.EndPart();
  if (hash.Value() != read.hash) return FileChange{};
  // The rows read are as they were: judge the rest with a stand-in for them.
  FileFingerprint rest = read;
  rest.rows = 0;
  std::string shortened = header + open.Read(readEnd, size - readEnd);
  const std::size_t count = Little(shortened, 4, 4);
  // Keeps the subtraction below from wrapping around when rows were removed.
  if (count < read.rows) return FileChange{};
  // Writes the reduced count in little-endian order: with 5 rows counted and 3 read, the shortened
  // image counts 2. The hash is unaffected, as it skips these bytes.
  for (std::size_t i = 0; i < 4; ++i) shortened[4 + i] = static_cast<char>(((count - read.rows) >> (8 * i)) & 0xFF);
  rest.hash = HashOf(shortened, read.headerLength, 0);
  FileChange change = CompareWithRead(shortened, rest);
  if (change.kind == FileChange::Kind::kRowsOnlyAppended) change.appendedCount = count - read.rows;
  return change;
}

}  // namespace

std::string FingerprintText(const FileFingerprint& fingerprint) {
  // A 64-bit number has at most 16 hex digits, so to_chars cannot run out of room. It writes no
  // terminator, hence the explicit end below. Lengths 97 and 40, 3 rows and hash 255 give "97 40 3
  // ff".
  char hash[17];
  const auto end = std::to_chars(hash, hash + 16, fingerprint.hash, 16).ptr;
  return std::to_string(fingerprint.headerLength) + " " + std::to_string(fingerprint.recordLength) + " " +
         std::to_string(fingerprint.rows) + " " + std::string(hash, end);
}

namespace {

template <typename Number>
bool ParseNumber(std::string_view& text, Number& number, int base, bool last) {
  // from_chars skips no blanks and reports a number too large for its type as an error, so both
  // make the parse fail.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
  if (error != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  if (last) return text.empty();
  if (text.empty() || text.front() != ' ') return false;
  text.remove_prefix(1);
  // Looks ahead at the next number, so that a doubled blank, a sign or a missing number is refused
  // here.
  return !text.empty() && text.front() != ' ' && text.front() != '+' && text.front() != '-';
}

}  // namespace

bool ParseFingerprint(std::string_view text, FileFingerprint& fingerprint) {
  FileFingerprint parsed;
  // ParseNumber checks only the character after a blank, so the very first one is checked here.
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  if (!ParseNumber(text, parsed.headerLength, 10, false) || !ParseNumber(text, parsed.recordLength, 10, false) ||
      !ParseNumber(text, parsed.rows, 10, false) || !ParseNumber(text, parsed.hash, 16, true))
    return false;
  // Assigned only once all four numbers have parsed, so a failed parse leaves the caller's
  // fingerprint as it was.
  fingerprint = parsed;
  return true;
}

}  // namespace paytrans
