/*
 * Runs short Python scripts in a child process and turns their output into test data.
 * WritePeerTable and ReadPeerTable build script text, quoting paths and names with PythonString,
 * and hand it to RunPython. A failing script becomes an exception, so neither has to check for
 * errors itself.
 */
#include "tests/support/dbf_peer.h"

#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <sys/wait.h>

#include "tests/support/file_text.h"

extern char** environ;

namespace paytrans::test_support {

namespace {

constexpr const char* kPython = "/usr/bin/python3";

// unique_ptr skips its deleter for a null pointer, so a failed tmpfile never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::string RunPython(const std::string& script) {
  // Standard error goes to a file rather than a second pipe, so that neither
  // stream can fill up and block the other.
  File errors(std::tmpfile());
  int out[2];
  if (!errors || ::pipe(out) != 0) throw std::runtime_error("cannot start python3: no pipe or temporary file");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(errors.get()), STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string program = kPython, flag = "-c", code = script;
  char* argv[] = {program.data(), flag.data(), code.data(), nullptr};
  // UTF-8 mode makes the script text and the output UTF-8 whatever the locale.
  std::string utf8Mode = "PYTHONUTF8=1";
  // Holds bare pointers into environ and utf8Mode, so both must stay unchanged until the spawn.
  std::vector<char*> env;
  // An inherited setting is dropped so that the one added below is the only one. The 11 characters
  // include the equals sign, so a longer variable name with the same beginning is kept.
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "PYTHONUTF8=", 11) != 0) env.push_back(*e);
  env.push_back(utf8Mode.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  // The error comes back as the return value, not through errno.
  const int spawned = posix_spawn(&pid, kPython, &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    throw std::runtime_error("cannot start " + std::string(kPython));
  }
  // The pipe reports end of file only when no write end is open, hence the close of out[1] above.
  // Reading comes before waiting because a child with much output would block on a full pipe and
  // never exit.
  std::string output = ReadAll(out[0]);
  ::close(out[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal counts as failure too. The child shares the file offset of the error file
  // and leaves it after its last output, so it is rewound before reading.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ::lseek(fileno(errors.get()), 0, SEEK_SET);
    throw std::runtime_error("python3 failed:\n" + ReadAll(fileno(errors.get())) + "\nscript:\n" + script);
  }
  return output;
}

std::string PythonString(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    // For example, it's becomes 'it\'s'. A line break is written as an escape because a
    // single-quoted Python literal cannot span lines.
    if (c == '\\' || c == '\'') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "'";
}

void WritePeerTable(const std::filesystem::path& path, const std::string& fields, const std::string& codePage,
                    const std::vector<PeerRow>& rows) {
  std::string script =
      "import dbf\n"
      "t = dbf.Table(" +
      PythonString(path.string()) + ", " + PythonString(fields) +
      ", dbf_type='db3', codepage=" + PythonString(codePage) +
      ")\n"
      "t.open(dbf.READ_WRITE)\n";
  for (const PeerRow& row : rows) {
    // The values go into the script as they are, so they must already be valid Python; t[-1] below
    // is the row just appended.
    script += "t.append(" + row.values + ")\n";
    if (row.deleted) script += "dbf.delete(t[-1])\n";
  }
  script += "t.close()\n";
  RunPython(script);
}

PeerTable ReadPeerTable(const std::filesystem::path& path) {
  const std::string script =
      "import json, sys\n"
      "from dbfread import DBF\n"
      "t = DBF(" +
      PythonString(path.string()) +
      ")\n"
      "def show(kind, rows):\n"
      "    for r in rows:\n"
      "        sys.stdout.write(kind + ' ' + json.dumps(dict(r), ensure_ascii=False, default=str) + '\\n')\n"
      "show('L', t.records)\n"
      "show('D', t.deleted)\n";
  PeerTable table;
  for (const std::string& line : Lines(RunPython(script)))
    (line.rfind("L ", 0) == 0 ? table.records : table.deleted).push_back(line.substr(2));
  return table;
}

}  // namespace paytrans::test_support
