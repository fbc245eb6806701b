#pragma once

// The little binary form of the files paytrans keeps for itself in the
// exchange folder (the run journal, the record of imports): numbers as
// eight bytes, little-endian; texts as their length, then their bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace paytrans {

class ByteWriter {
 public:
  void Number(std::uint64_t value);
  void Text(std::string_view text);
  // Makes room for `bytes` more without moving what was written.
  void Reserve(std::size_t bytes) { out_.reserve(out_.size() + bytes); }
  // What was written so far; may be appended to or taken.
  std::string& Out() { return out_; }

 private:
  std::string out_;
};

// Reads what a ByteWriter wrote. Reading past the end throws Failure "it
// ends early".
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Number();
  std::string Text();
  // A text, as a view into the bytes read.
  std::string_view TextView() { return Take(Number()); }
  std::string_view Take(std::uint64_t length);
  std::string_view Rest() const { return bytes_; }

 private:
  std::string_view bytes_;
};

// FNV-1a over `bytes`: enough to tell a file cut short or damaged on disk,
// or a row written back as it was.
std::uint64_t Fnv1a64(std::string_view bytes);

// A checksum of a large file of ours, eight bytes a step: any one word
// changed changes it, and other damage is told as surely as by FNV-1a.
std::uint64_t WordChecksum64(std::string_view bytes);

// The first place from `from` where `a` and `b` differ, or the shorter
// one's size when they agree up to there.
std::size_t FirstDifference(std::string_view a, std::string_view b, std::size_t from);

}  // namespace paytrans
