#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

// The bytes of dBase files, for tests of the codec.
namespace paytrans::test_support {

// The bytes of the file at `path`; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
// Writes `bytes` as the whole file at `path`.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// The little-endian 16-bit word at `at`, read and written.
unsigned Word16(const std::string& bytes, std::size_t at);
void PutWord16(std::string& bytes, std::size_t at, unsigned v);

// The raw bytes of one record (flag byte first) in a file image.
std::string Record(const std::string& file, std::size_t row);

// `text` `times` times over.
std::string Repeat(const std::string& text, int times);

// A small table of every field type, written by us, with `rows` blank rows.
std::filesystem::path MakeTable(const TempDir& dir, int rows, const std::string& name = "t.DBF");

}  // namespace paytrans::test_support
