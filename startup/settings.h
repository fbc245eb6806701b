#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_lock.h"

namespace paytrans {

// Where the exchange files lie and how to reach the target database. Read
// from an INI file:
//   [1c]   path = folder holding caption.DBF and detail.DBF,
//          record_locks = where the producer locks its records (optional)
//          compact_after_run = yes or no (optional, no by default)
//   [tolm] server = Firebird connection string, user = login, password = ...,
//          history = database (the default) or folder,
//          grant = a role or user given the program's objects (optional),
//          history_years = years the duplicate check looks back (optional),
//          timeout = seconds a database server may take to answer (optional)
// Where the settings' password came from, so that a refused login names it.
enum class PasswordSource {
  kSettingsFile,  // "password" under [tolm], or none at all
  kEnvironment,   // ISC_PASSWORD
  kTyped,         // asked for at the start
};

struct Settings {
  static constexpr const char* kDefaultServer = R"(C:\Program Files\Varnel\TOLM\DataBase\Tolmbase.gdb)";
  static constexpr const char* kDefaultUser = "sysdba";

  std::filesystem::path exchangeFolder;
  // The byte ranges where the program that writes the exchange files locks
  // its records; paytrans locks them too while it runs (see
  // TryLockContents). Written "FROM-TO" (inclusive) or "FROM-" (to the end),
  // in decimal or 0x hexadecimal, several separated by commas.
  std::vector<LockRange> recordLocks = kCommonRecordLockRanges;
  // Whether a run that ends with the exchange files to itself removes the
  // rows marked deleted from them (see CompactExchangeFilesWhenAlone). Off
  // by default: rows marked deleted stay in the files, as the programs of the
  // dBase family leave them, until an operator packs them (--compact), since
  // a producer that appends at a row count it read earlier writes past the
  // end of a file whose count was lowered meanwhile.
  bool compactAfterRun = false;
  std::string server = kDefaultServer;
  std::string user = kDefaultUser;
  // Never shown, logged or put into a message.
  std::string password;
  PasswordSource passwordFrom = PasswordSource::kSettingsFile;
  // Where the record of imports is kept: in the target database's PAYTRANS_*
  // objects (false, the default), or only in the exchange folder's
  // paytrans.imports (history = folder), for a database whose schema may
  // not be touched.
  bool historyInFolder = false;
  // The role or user that paytrans --prepare-database grants the program's
  // objects to; empty: none.
  std::string grantee;
  // The exchange folder as the settings file gives it, before a relative
  // path is taken from the file's folder.
  std::string exchangeFolderName;
  // How many years of documents, the current one and those before it, the
  // target's history of imports answers for: a document dated earlier is
  // not checked for an earlier import. 1 to 100.
  int historyYears = 2;
  // How long a database server may take to accept the connection, in
  // seconds, from 1 to kMostConnectTimeout.
  static constexpr int kDefaultConnectTimeout = 20;
  static constexpr int kMostConnectTimeout = 3600;
  int connectTimeout = kDefaultConnectTimeout;
  // The file the settings came from.
  std::filesystem::path file;
  // Set when `file` is the machine's settings for every user (which they
  // must all be able to read): where the user's own settings file would be.
  std::filesystem::path ownFile;
};

// Reads the environment, values in UTF-8; tests pass their own.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ProcessEnvironment(const char* name);

// Parses the text of a settings file, which may start with a UTF-8
// byte-order mark. Values are taken literally after the
// surrounding blanks are dropped (a Windows path keeps its backslashes);
// section and key names ignore letter case; lines starting with ';' or '#'
// are comments. Throws Failure naming `file` and the line for a line that is
// not a section, a key = value pair or a comment, for an unknown key in
// [1c] or [tolm], and when [1c] path is missing.
Settings ParseSettings(std::string_view text, const std::filesystem::path& file);

// The settings file a user's own settings are saved in: `commandLine` when
// given, else the file named by PAYTRANS_CONFIG, else
// $XDG_CONFIG_HOME/paytrans/paytrans.ini (with ~/.config when
// XDG_CONFIG_HOME is unset); on Windows %APPDATA%\paytrans\paytrans.ini.
// Paths from the environment are read as UTF-8.
std::filesystem::path OwnSettingsFilePath(const std::optional<std::filesystem::path>& commandLine,
                                          const EnvironmentLookup& environment);

// The settings file to read: `commandLine` when given, else the file named by
// PAYTRANS_CONFIG, else $XDG_CONFIG_HOME/paytrans/paytrans.ini (with
// ~/.config when XDG_CONFIG_HOME is unset) when it exists, else the system's
// paytrans/paytrans.ini in the first folder of $XDG_CONFIG_DIRS (/etc/xdg
// when unset) that has one, else the user's own path. On Windows the user's
// own is %APPDATA%\paytrans\paytrans.ini and the machine's, for a user
// without their own, %PROGRAMDATA%\paytrans\paytrans.ini.
std::filesystem::path SettingsFilePath(const std::optional<std::filesystem::path>& commandLine,
                                       const EnvironmentLookup& environment);

// Whether `server` names a database server (host:path, host/port:path, a
// URL) rather than a database file that the embedded engine opens, which
// asks for no password.
bool NamesDatabaseServer(const std::string& server);

// Finds, checks and reads the settings file. A relative exchange folder is
// taken relative to the file's own folder. ISC_PASSWORD, when set, wins
// over the file's password (passwordFrom kEnvironment). A file that holds a
// password and can be read by group or others is refused with a message that
// says how to fix it: for the user's own file, to make it private; for the
// machine's, which others must read, to keep the password in a file of the
// user's own or in ISC_PASSWORD (and `ownFile` says where). Throws
// Failure for a missing or unreadable file, and for a path that is a folder,
// a pipe or a device, saying which.
Settings LoadSettings(const std::optional<std::filesystem::path>& commandLine,
                      const EnvironmentLookup& environment = ProcessEnvironment);

}  // namespace paytrans
