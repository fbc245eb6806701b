#include "tests/support/test_database.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "demo/demo_folder.h"

namespace paytrans::test_support {

namespace {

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
  static const auto target = MakeTemplate("target.fdb", demo::ReadDemoFile("target_schema.sql"));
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
