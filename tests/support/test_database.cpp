#include "tests/support/test_database.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "demo/demo_folder.h"
#include "target_database/program_objects.h"

namespace paytrans::test_support {

namespace {

// Every test process, and the programs it starts, keep the embedded engine's
// lock files in a folder of their own. The engine's shared memory there
// holds mutexes that a process killed at the wrong moment (the tests kill
// the program on purpose) leaves locked for every later process that uses
// the same folder; a test that meets that stalls alone, not every test after
// it.
const bool kOwnLockFolder = [] {
  if (std::getenv("FIREBIRD_LOCK") != nullptr) return false;
  static char folder[] = "/tmp/paytrans-fblock-XXXXXX";
  if (::mkdtemp(folder) == nullptr) return false;
  ::setenv("FIREBIRD_LOCK", folder, 1);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  return true;
}();

// CREATE DATABASE takes far longer than a file copy, so each kind of
// database is made once per process, without forced writes, and copied.
std::filesystem::path MakeTemplate(const std::string& name, const std::string& script) {
  static TempDir templates;
  const auto file = templates / name;
  FbConnection::CreateDatabase(file, "SYSDBA", /*forcedWrites=*/false);
  if (!script.empty()) FbConnection::Open(EmbeddedParams(file))->ExecuteScript(script);
  return file;
}

std::filesystem::path CopyTemplate(const std::filesystem::path& from, const TempDir& dir, const std::string& extraSql,
                                   const std::string& name) {
  const auto file = dir / name;
  std::filesystem::copy_file(from, file);
  if (!extraSql.empty()) FbConnection::Open(EmbeddedParams(file))->ExecuteScript(extraSql);
  return file;
}

}  // namespace

std::filesystem::path CreateTargetDatabase(const TempDir& dir, const std::string& extraSql, const std::string& name) {
  static const auto target = [] {
    const auto file = MakeTemplate("target.fdb", demo::ReadDemoFile("target_schema.sql"));
    const auto connection = FbConnection::Open(EmbeddedParams(file));
    PrepareProgramObjects(*connection, FindProgramObjects(*connection), {});
    return file;
  }();
  // Each database its own instance identity, as each prepared database has;
  // a copy of one made later keeps it, as a restored copy does.
  return CopyTemplate(target, dir, "UPDATE PAYTRANS_INSTANCE SET INSTANCE_ID = '" + NewIdentity() + "';\n" + extraSql,
                      name);
}

std::filesystem::path CreateUnpreparedTargetDatabase(const TempDir& dir, const std::string& extraSql,
                                                     const std::string& name) {
  static const auto target = MakeTemplate("unprepared.fdb", demo::ReadDemoFile("target_schema.sql"));
  return CopyTemplate(target, dir, extraSql, name);
}

std::filesystem::path CreateEmptyDatabase(const TempDir& dir, const std::string& extraSql, const std::string& name) {
  static const auto empty = MakeTemplate("empty.fdb", {});
  return CopyTemplate(empty, dir, extraSql, name);
}

ConnectionParams EmbeddedParams(const std::filesystem::path& file) {
  return ConnectionParams{file.string(), "SYSDBA", ""};
}

void HandOverToServer(const std::filesystem::path& file) {
  const passwd* user = getpwnam("firebird");
  if (!user) throw std::runtime_error("there is no firebird user");
  if (chown(file.c_str(), user->pw_uid, user->pw_gid) != 0)
    throw std::runtime_error("cannot give " + file.string() + " to the firebird user");
}

}  // namespace paytrans::test_support
