#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "base/failure.h"
#include "dbf/dbf_header.h"
#include "exchange/exchange_tables.h"
#include "files/whole_file.h"
#include "tests/support/file_text.h"
#include "tests/support/sample_exchange.h"
#include "tests/support/temp_dir.h"
#include "translations/message_catalogue.h"

// AddressSanitizer's allocator ends the process when memory runs out instead
// of throwing std::bad_alloc, so a copy on the heap is seen to fail only in an
// ordinary build.
#if defined(__SANITIZE_ADDRESS__)
#define PAYTRANS_ALLOCATOR_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PAYTRANS_ALLOCATOR_SANITIZED 1
#endif
#endif

namespace paytrans {
namespace {

// The bytes of address space the process holds now.
std::uint64_t AddressSpace() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// What `work` says as a Failure, in English and in Russian, in a child
// process whose address space may grow by `room` bytes only.
std::string SaidWithLittleMemory(std::uint64_t room, const std::function<void()>& work) {
  int pipe[2];
  if (::pipe(pipe) != 0) return "(no pipe)";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    const rlimit limit{AddressSpace() + room, AddressSpace() + room};
    std::string said = "(no failure)";
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
      said = "(no limit)";
    else {
      try {
        work();
      } catch (const Failure& failure) {
        InstallRussianCatalogue();
        said = std::string(failure.what()) + "\n" + failure.Text().Localized();
      } catch (const std::exception& other) {
        said = std::string("(not a Failure) ") + other.what();
      }
    }
    const ssize_t written = ::write(pipe[1], said.data(), said.size());
    ::_exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
  }
  ::close(pipe[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return said;
}

// The message for `name` of `megabytes`, in English and in Russian.
std::string NoMemoryFor(const std::string& name, int megabytes) {
  const std::string size = std::to_string(megabytes);
  return "not enough memory to read " + name + " (" + size +
         " MB): paytrans reads the whole file at once. Close other programs, or give paytrans more memory, then "
         "start paytrans again.\n"
         "не хватает памяти, чтобы прочитать " +
         name + " (" + size +
         " МБ): paytrans читает файл целиком. Закройте другие программы или дайте paytrans больше памяти, затем "
         "запустите paytrans снова.";
}

// A file larger than the memory the process may take: named with its size
// and what to do, instead of the allocator's own word.
TEST(WholeFileTest, AFileLargerThanTheMemoryLeftIsNamedWithItsSize) {
  test_support::TempDir dir;
  const auto path = dir / "detail.DBF";
  { std::ofstream(path, std::ios::binary) << "x"; }
  // Sparse: it takes no room on disk.
  std::filesystem::resize_file(path, (std::uint64_t{3} << 30) + 1);
  EXPECT_EQ(SaidWithLittleMemory(std::uint64_t{256} << 20, [&] { ReadWholeFile(path); }),
            NoMemoryFor("detail.DBF", 3073));
}

// The run keeps each exchange file as read beside the one it changes: a
// detail.DBF that fits in memory once but not twice is refused when it is
// read, by its name and size, and the files stay as they were.
TEST(WholeFileTest, AnExchangeFileTheMemoryHoldsOnceButNotTwiceIsNamedWithItsSize) {
#ifdef PAYTRANS_ALLOCATOR_SANITIZED
  GTEST_SKIP() << "AddressSanitizer's allocator does not throw std::bad_alloc";
#endif
  test_support::TempDir dir;
  const auto folder = test_support::MakeExchange(dir);
  const auto detail = folder / "detail.DBF";
  std::string image = test_support::FileText(detail);
  const DbfHeaderFacts layout = ReadDbfHeader(image);
  const std::string line = image.substr(layout.headerLength, layout.recordLength);
  const std::size_t rows = (std::size_t{48} << 20) / layout.recordLength;
  image.resize(layout.headerLength);
  image.replace(kDbfRowCountAt, kDbfRowCountSize, DbfRowCountBytes(static_cast<std::uint32_t>(rows)));
  image.reserve(image.size() + rows * line.size() + 1);
  for (std::size_t row = 0; row < rows; ++row) image += line;
  image += kDbfEndOfFile;
  { std::ofstream(detail, std::ios::binary) << image; }
  const std::string caption = test_support::FileText(folder / "caption.DBF");
  const int megabytes = static_cast<int>((image.size() - 1 + (1u << 20) - 1) >> 20);

  EXPECT_EQ(SaidWithLittleMemory(std::uint64_t{72} << 20, [&] { ExchangeTables::Open(folder); }),
            NoMemoryFor("detail.DBF", megabytes));
  EXPECT_EQ(test_support::FileText(detail), image);
  EXPECT_EQ(test_support::FileText(folder / "caption.DBF"), caption);
}

}  // namespace
}  // namespace paytrans
