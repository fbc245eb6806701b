/*
 * Turns the engine's failure to open the target database into a message that says what to correct,
 * with a kind of failure beside it. ExplainedConnectionFailure asks Advice, which tries the known
 * causes in a fixed order and stops at the first that fits, judging by the engine's codes, in
 * places its text, and the form of `server`. LoginAdvice and LockFolderAdvice choose the wording
 * for a refused login and for the lock folder. A failure that fits no cause keeps the engine's
 * text alone.
 */
#include "startup/connection_failure.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/user_names.h"

namespace paytrans {

namespace {

// In these texts a number is the position of an argument of Message::Of, not its place in the
// sentence: kWrongPassword opens with %3, the database, while %1 is the settings file. A changed
// text must keep its numbers in step with the call that fills it.
constexpr const char* kWithEngineText = PAYTRANS_TEXT("%1 The database engine says: %2");
// The login texts all take the settings file as %1, the user as %2 and the database as %3; only
// the one for the machine's file has a %4, the user's own settings file.
constexpr const char* kNoPassword = PAYTRANS_TEXT(
    "The settings file %1 gives no password under [tolm] for the user %2, and the database %3 asks for one. Add "
    "\"password = ...\" under [tolm], or set ISC_PASSWORD.");
constexpr const char* kNoPasswordMachineFile = PAYTRANS_TEXT(
    "The settings file %1, the settings of every user of this machine, gives no password under [tolm] for the "
    "user %2, and the database %3 asks for one. Give it in a settings file of your own, %4 (paytrans --settings "
    "writes one that only you can read), or in ISC_PASSWORD.");
constexpr const char* kWrongPassword = PAYTRANS_TEXT(
    "The database %3 does not accept the user %2 with the password that the settings file %1 gives under [tolm]. "
    "Correct \"user\" or \"password\" there.");
constexpr const char* kWrongPasswordFromEnvironment = PAYTRANS_TEXT(
    "The database %3 does not accept the user %2 with the password that ISC_PASSWORD gives (it wins over the "
    "settings file's). Correct ISC_PASSWORD, or unset it, or correct \"user\" under [tolm] in the settings file "
    "%1.");
constexpr const char* kWrongPasswordTyped = PAYTRANS_TEXT(
    "The database %3 does not accept the user %2 with the password typed in. Start paytrans again and type the "
    "password of %2, or correct \"user\" under [tolm] in the settings file %1.");
// From here to kServerCannotOpen, %1 is the settings file and %2 the value of `server`; kNoAnswer
// adds the seconds as %3.
constexpr const char* kMissingFile = PAYTRANS_TEXT(
    "The database file %2, named by \"server\" under [tolm] in the settings file %1, does not exist. Correct the "
    "path there.");
constexpr const char* kUnreadableFile = PAYTRANS_TEXT(
    "The database file %2, named by \"server\" under [tolm] in the settings file %1, cannot be opened by this "
    "user. Give the user read and write access to it, or name a database server (host:path) there instead.");
constexpr const char* kWindowsPath = PAYTRANS_TEXT(
    "\"server\" under [tolm] in the settings file %1 is %2, a Windows path, which this system cannot open. Give "
    "the database file's path on this machine, or host:path of a database server.");
constexpr const char* kNoEmbeddedEngine = PAYTRANS_TEXT(
    "The database file %2, named by \"server\" under [tolm] in the settings file %1, needs the embedded database "
    "engine, which is not installed: install the package firebird3.0-server-core, or name a database server "
    "(host:path) there instead.");
constexpr const char* kNoServer = PAYTRANS_TEXT(
    "No database server answers at %2, named by \"server\" under [tolm] in the settings file %1. Check the host "
    "name and the port there, and that the server runs.");
constexpr const char* kNoAnswer = PAYTRANS_TEXT(
    "The database server at %2, named by \"server\" under [tolm] in the settings file %1, did not answer within %3 "
    "seconds. Check that the host name and the port there name a database server and that it runs; if the server "
    "is only slow to answer, allow it more seconds with \"timeout = ...\" under [tolm] there.");
constexpr const char* kServerCannotOpen = PAYTRANS_TEXT(
    "The database server named by \"server\" under [tolm] in the settings file %1 (%2) cannot open the database "
    "file there: the file does not exist on the server's machine, or the user the server runs as may not read and "
    "write it. Correct the path after the host name (a path on the server's machine), or give the server's user "
    "access to the file.");
// The numbering differs here: %1 is the lock folder, %2 the database, %3 the settings file, %4 the
// user and %5 the group. Both lock folder texts must keep to it, since one call in
// LockFolderAdvice fills whichever is chosen.
constexpr const char* kLockFolder = PAYTRANS_TEXT(
    "This user cannot enter the database engine's lock folder %1, which the engine needs to open the database "
    "file %2. Add the user to the group %5 (sudo adduser %4 %5, then log in again), or name a database server "
    "(host:path) as \"server\" under [tolm] in the settings file %3.");
constexpr const char* kLockFolderNoGroup = PAYTRANS_TEXT(
    "This user cannot enter the database engine's lock folder %1, which the engine needs to open the database "
    "file %2. The group %5 that may enter it comes with the package firebird3.0-server, which is not installed: "
    "install it (sudo apt install firebird3.0-server), add the user to the group (sudo adduser %4 %5, then log in "
    "again), or name a database server (host:path) as \"server\" under [tolm] in the settings file %3.");

// The group Debian's server package gives the engine's lock folder.
constexpr const char* kEngineGroup = "firebird";
constexpr const char* kOtherEngine = PAYTRANS_TEXT(
    "The database file %2 is open in another database engine (a server, or another program that opens it "
    "itself). Close it there, or reach it through that server: host:path as \"server\" under [tolm] in the "
    "settings file %1.");

// The engine's codes this file tells apart (from iberror.h).
constexpr std::intptr_t kBadDpbContent = 335544325;    // isc_bad_dpb_content
constexpr std::intptr_t kIoError = 335544344;          // isc_io_error
// Too general to act on alone: Advice takes it for the lock folder only when the engine's text
// names that folder.
constexpr std::intptr_t kSysRequest = 335544373;       // isc_sys_request
constexpr std::intptr_t kLogin = 335544472;            // isc_login
constexpr std::intptr_t kNetLookup = 335544704;        // isc_net_lookup_err
constexpr std::intptr_t kNetwork = 335544721;          // isc_network_error
constexpr std::intptr_t kNetConnect = 335544722;       // isc_net_connect_err
constexpr std::intptr_t kNetRead = 335544726;          // isc_net_read_err
constexpr std::intptr_t kNetWrite = 335544727;         // isc_net_write_err
constexpr std::intptr_t kConnectReject = 335544421;    // isc_connect_reject: no answer in the time allowed
constexpr std::intptr_t kCharsetNotFound = 335544509;  // isc_charset_not_found
constexpr std::intptr_t kLockDir = 335544992;          // isc_lock_dir_access

// Whether `server` is a Windows path: a drive letter and a colon.
bool IsWindowsPath(const std::string& server) {
  // C:\a.fdb and D:/a.fdb pass; C:a.fdb does not, as its third character is no slash, and
  // IsPlainPath then takes C for a host. The cast is needed because std::isalpha is undefined for
  // negative char values.
  return server.size() >= 3 && std::isalpha(static_cast<unsigned char>(server[0])) && server[1] == ':' &&
         (server[2] == '\\' || server[2] == '/');
}

// Whether `server` names a file for the embedded engine rather than a
// server (host:path, host/port:path, a URL).
bool IsPlainPath(const std::string& server) {
  // A colon means a server unless the start says otherwise: srv:/db/a.fdb is a server, /db/a:b.fdb
  // and a.fdb are files. An empty string has no colon, so the second test ends the expression
  // before front() could be called on it.
  return IsWindowsPath(server) || server.find(':') == std::string::npos || server.front() == '/' ||
         server.front() == '.';
}

// The folder the engine keeps its lock files in.
std::string LockFolder() {
  const auto named = ProcessEnvironment("FIREBIRD_LOCK");
  // A variable that is set but empty counts as not set.
  return named && !named->empty() ? *named : "/tmp/firebird";
}

// A login refused: the password named by where it came from; for the
// machine's settings file, which others read, no password is asked of it.
Message LoginAdvice(const Settings& s) {
  const std::string file = s.file.string();
  // An empty password is dealt with before its source is looked at, since the texts below all
  // speak of a password that was given and refused.
  if (s.password.empty())
    return s.ownFile.empty() ? Message::Of(kNoPassword, file, s.user, s.server)
                             : Message::Of(kNoPasswordMachineFile, file, s.user, s.server, s.ownFile);
  // With no default case, a compiler can warn when a source is added and not handled. The settings
  // file's case leaves the switch for the return after it.
  switch (s.passwordFrom) {
    case PasswordSource::kEnvironment:
      return Message::Of(kWrongPasswordFromEnvironment, file, s.user, s.server);
    case PasswordSource::kTyped:
      return Message::Of(kWrongPasswordTyped, file, s.user, s.server);
    case PasswordSource::kSettingsFile:
      break;
  }
  return Message::Of(kWrongPassword, file, s.user, s.server);
}

// The program's own message for a failure, and its kind.
struct Advised {
  Message message;
  FailureKind kind;
};

// The program's own message for `failure`, or nullopt.
std::optional<Advised> Advice(const Settings& s, const DatabaseFailure& failure) {
  const std::string file = s.file.string();
  // The phrases looked for below are English, so the search uses the English form of the text.
  const std::string engineText = failure.Text().English();
  constexpr FailureKind kSettings = FailureKind::kSettings;
  // One failure can carry several codes, so the order of these tests matters: the narrow causes
  // come before the broad network and file errors.
  if (failure.Has(kLogin)) return Advised{LoginAdvice(s), kSettings};
  if (failure.Has(kLockDir) || (failure.Has(kSysRequest) && engineText.find(LockFolder()) != std::string::npos))
    return Advised{LockFolderAdvice(LockFolder(), s, CurrentUserName(), GroupExists(kEngineGroup)), kSettings};
  // Recognized by a phrase rather than a code. It has to stay ahead of the kIoError tests, which
  // would blame the path or the access rights if the failure carried that code too.
  if (engineText.find("engine instance") != std::string::npos)
    return Advised{Message::Of(kOtherEngine, file, s.server), FailureKind::kBusy};
  const bool network = failure.Has(kNetwork) || failure.Has(kNetConnect) || failure.Has(kNetLookup) ||
                       failure.Has(kNetRead) || failure.Has(kNetWrite);
#ifndef _WIN32
  // Whatever codes are left at this point, a Windows path alone explains the failure on another
  // system. On Windows such a path is ordinary, so the test is compiled out.
  if (IsWindowsPath(s.server)) return Advised{Message::Of(kWindowsPath, file, s.server), kSettings};
#endif
  // IsPlainPath holds for an empty string, which names no file, so that case is excluded here.
  const bool plainPath = !s.server.empty() && IsPlainPath(s.server);
  // Without the engine's package the client has no character sets either,
  // and refuses the connection's before it looks for an engine.
  const bool noCharacterSets = failure.Has(kBadDpbContent) && failure.Has(kCharsetNotFound);
  // A plain path names no host, so a network error there is put down to the missing embedded
  // engine. This must precede the next test, which would send the user to check a host name and
  // port that the path does not have.
  if ((network || noCharacterSets) && plainPath)
    return Advised{Message::Of(kNoEmbeddedEngine, file, s.server), kSettings};
  if (network) return Advised{Message::Of(kNoServer, file, s.server), FailureKind::kUnreachable};
  // The client gives up on a server that accepted the connection but did
  // not answer it in the time allowed as if the server had refused it.
  if (failure.Has(kConnectReject) && !plainPath)
    return Advised{Message::Of(kNoAnswer, file, s.server, s.connectTimeout), FailureKind::kUnreachable};
  if (failure.Has(kIoError) && plainPath) {
    std::error_code error;
    // Looking on this machine makes sense only because plainPath holds. The overload with an error
    // code keeps a failed lookup from throwing in place of the advice.
    const bool exists = std::filesystem::exists(s.server, error);
    return Advised{Message::Of(exists ? kUnreadableFile : kMissingFile, file, s.server), kSettings};
  }
  // Here the file is not looked up on this machine, so one text names both causes, a missing file
  // and missing access.
  if (failure.Has(kIoError)) return Advised{Message::Of(kServerCannotOpen, file, s.server), kSettings};
  return std::nullopt;
}

}  // namespace

Message LockFolderAdvice(const std::string& lockFolder, const Settings& settings, const std::string& user,
                         bool groupExists) {
  // The user and the group's existence come in as parameters, so the text depends on nothing
  // looked up here; Advice does the looking up.
  return Message::Of(groupExists ? kLockFolder : kLockFolderNoGroup, lockFolder, settings.server, settings.file, user,
                     kEngineGroup);
}

Failure ExplainedConnectionFailure(const Settings& settings, const DatabaseFailure& failure) {
  const auto advice = Advice(settings, failure);
  if (!advice) return Failure(failure.Text());
  // The advice is itself a message and goes in as %1, with the engine's text after it as %2, so
  // the administrator still sees the original cause.
  return Failure(Message::Of(kWithEngineText, advice->message, failure.Text()), advice->kind);
}

}  // namespace paytrans
