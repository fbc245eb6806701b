/*
 * Turns numbers and texts into bytes and back, and offers checksums and a comparison over byte
 * strings. No type marks are stored, so a ByteReader must make its calls in the order the
 * ByteWriter made them; each read removes its bytes from the front of the view.
 */
#include "exchange/byte_codec.h"

#include <algorithm>
#include <cstring>

#include "base/failure.h"

namespace paytrans {

namespace {

constexpr const char* kEndsEarly = PAYTRANS_TEXT("it ends early");

}  // namespace

void ByteWriter::Number(std::uint64_t value) {
  char bytes[8];
  // Lowest byte first on any machine: 258 is written as 2, 1 and six zeros.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(value >> (8 * i) & 0xFF);
  out_.append(bytes, sizeof bytes);
}

void ByteWriter::Text(std::string_view text) {
  Number(text.size());
  out_ += text;
}

std::uint64_t ByteReader::Number() {
  const std::string_view raw = Take(8);
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value |= std::uint64_t{static_cast<unsigned char>(raw[i])} << (8 * i);
  return value;
}

std::string ByteReader::Text() { return std::string(TextView()); }

std::string_view ByteReader::Take(std::uint64_t length) {
  // Checked before the cast and before anything is removed, so a damaged length throws and leaves
  // the view unchanged.
  if (length > bytes_.size()) throw Failure(Message::Of(kEndsEarly));
  const std::string_view part = bytes_.substr(0, static_cast<std::size_t>(length));
  bytes_.remove_prefix(static_cast<std::size_t>(length));
  return part;
}

std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001B3ull;
  }
  return hash;
}

namespace {

std::uint64_t WordAt(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

}  // namespace

// Each step can be undone, the multipliers being odd, so two inputs of equal size that differ in
// one word cannot end in the same checksum.
std::uint64_t WordChecksum64(std::string_view bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ull ^ bytes.size();
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) hash = (hash ^ WordAt(bytes.data() + at)) * 0x100000001B3ull;
  for (; at < bytes.size(); ++at) hash = (hash ^ static_cast<unsigned char>(bytes[at])) * 0x100000001B3ull;
  // The high bits of the words reach the low bits of the checksum.
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDull;
  hash ^= hash >> 33;
  return hash;
}

// Skips equal words, then compares single bytes: with `from` 0 and a difference at 10, the first
// loop stops at 8 and the second at 10.
std::size_t FirstDifference(std::string_view a, std::string_view b, std::size_t from) {
  const std::size_t end = std::min(a.size(), b.size());
  std::size_t at = from;
  while (at + 8 <= end && WordAt(a.data() + at) == WordAt(b.data() + at)) at += 8;
  while (at < end && a[at] == b[at]) ++at;
  return at;
}

}  // namespace paytrans
