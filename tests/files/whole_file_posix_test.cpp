#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "base/failure.h"
#include "files/whole_file.h"
#include "tests/support/temp_dir.h"
#include "translations/message_catalogue.h"

namespace paytrans {
namespace {

// The bytes of address space the process holds now.
std::uint64_t AddressSpace() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// What ReadWholeFile(path) says, in English and in Russian, in a child process whose address space may
// grow by `room` bytes only.
std::string ReadWithLittleMemory(const std::filesystem::path& path, std::uint64_t room) {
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
        ReadWholeFile(path);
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

// A file larger than the memory the process may take: named with its size
// and what to do, instead of the allocator's own word.
TEST(WholeFileTest, AFileLargerThanTheMemoryLeftIsNamedWithItsSize) {
  test_support::TempDir dir;
  const auto path = dir / "detail.DBF";
  { std::ofstream(path, std::ios::binary) << "x"; }
  // Sparse: it takes no room on disk.
  std::filesystem::resize_file(path, (std::uint64_t{3} << 30) + 1);
  EXPECT_EQ(ReadWithLittleMemory(path, std::uint64_t{256} << 20),
            "not enough memory to read detail.DBF (3073 MB): paytrans reads the whole file at once. Close other "
            "programs, or give paytrans more memory, then start paytrans again.\n"
            "не хватает памяти, чтобы прочитать detail.DBF (3073 МБ): paytrans читает файл целиком. Закройте другие "
            "программы или дайте paytrans больше памяти, затем запустите paytrans снова.");
}

}  // namespace
}  // namespace paytrans
