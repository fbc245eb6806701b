#include "files/whole_file.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace paytrans {
namespace {

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
  return bytes;
}

// Files of many megabytes live in separately mapped blocks; the bytes must
// come through whole whichever way the block was made, also when a buffer
// grows across that size or is copied.
TEST(WholeFileTest, LargeAndSmallFilesReadBackWhole) {
  test_support::TempDir dir;
  for (std::size_t size : {std::size_t{0}, std::size_t{1000}, std::size_t{4} << 20, std::size_t{9} << 20}) {
    const std::string bytes = Pattern(size);
    std::ofstream(dir / "file.bin", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
    const FileBytes read = ReadWholeFile(dir / "file.bin");
    ASSERT_EQ(std::string(read.begin(), read.end()), bytes) << size;
  }
}

TEST(WholeFileTest, BufferGrowsAndCopiesAcrossTheMappedSize) {
  const std::string bytes = Pattern(std::size_t{6} << 20);
  FileBytes grown;
  for (char c : bytes) grown.push_back(c);
  FileBytes copy = grown;
  grown.clear();
  grown.shrink_to_fit();
  EXPECT_EQ(std::string(copy.begin(), copy.end()), bytes);
}

}  // namespace
}  // namespace paytrans
