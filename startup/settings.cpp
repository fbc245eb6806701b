/*
 * Finds the settings file, turns its text into a Settings, and refuses a file that is malformed or
 * leaves a password open to other users. LoadSettings drives the rest: SettingsFilePath picks the
 * file, ReadFile fetches its bytes, and ParseSettings walks the lines and hands each key to
 * Assign. LoadSettings then resolves a relative exchange folder and settles which password counts.
 * Settings the file leaves out keep their defaults, and the Failures thrown here are of kind
 * kSettings.
 */
#include "startup/settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "base/failure.h"
#include "base/text.h"
#include "platform/environment.h"
#include "platform/file_privacy.h"
#include "platform/utf8_path.h"
#ifdef _WIN32
#include "platform/windows/program_folder.h"
#endif

namespace paytrans {

namespace {

constexpr const char* kCannotRead = PAYTRANS_TEXT("The settings file %1 cannot be read.");
#ifdef _WIN32
constexpr const char* kReadableByOthers = PAYTRANS_TEXT(
    "The settings file %1 holds a password but other users can read it. Make it private: in the file's "
    "Properties, on the Security tab, leave access only to yourself, SYSTEM and Administrators; or run: icacls "
    "\"%1\" /inheritance:r /grant:r \"%USERNAME%\":F /remove *S-1-1-0 *S-1-5-11 *S-1-5-32-545 *S-1-5-32-546");
#else
constexpr const char* kReadableByOthers = PAYTRANS_TEXT(
    "The settings file %1 holds a password but other users can read it; make it private with: chmod 600 %1");
#endif
constexpr const char* kMachineFileHoldsPassword = PAYTRANS_TEXT(
    "The settings file %1 holds a password, but it is the settings of every user of this machine, which they must "
    "be able to read. Take the password out of it, and give it in a settings file of your own, %2 (paytrans "
    "--settings writes one that only you can read), or in ISC_PASSWORD.");
constexpr const char* kNotALine =
    PAYTRANS_TEXT("settings file %1, line %2: expected a [section] or a key = value line.");
constexpr const char* kUnknownSetting = PAYTRANS_TEXT("settings file %1, line %2: unknown setting \"%3\" in [%4].");
constexpr const char* kSetTwice = PAYTRANS_TEXT(
    "settings file %1, lines %2 and %3: \"%4\" in [%5] is set twice. Keep the line with the value meant.");
constexpr const char* kBadLockRanges = PAYTRANS_TEXT(
    "settings file %1, line %2: record_locks must be byte ranges such as 1000000000- or 0x7FFFFFFE-0x7FFFFFFF "
    "(from-to, or from- for all after it), separated by commas, not \"%3\".");
constexpr const char* kBadSwitch = PAYTRANS_TEXT("settings file %1, line %2: %3 must be yes or no, not \"%4\".");
constexpr const char* kBadHistory = PAYTRANS_TEXT(
    "settings file %1, line %2: history must be database (the record of imports in the target database) or folder "
    "(in the exchange folder alone), not \"%3\".");
constexpr const char* kBadHistoryYears = PAYTRANS_TEXT(
    "settings file %1, line %2: history_years must be a whole number of years from 1 to 100, not \"%3\".");
constexpr const char* kBadTimeout = PAYTRANS_TEXT(
    "settings file %1, line %2: timeout under [tolm] must be a whole number of seconds from 1 to %3, not \"%4\".");
constexpr const char* kNoPath = PAYTRANS_TEXT(
    "The settings file %1 does not say where the exchange files are: add \"path = <folder>\" under [1c].");
#ifdef _WIN32
// The installer puts the example settings beside the program.
constexpr const char* kNotFound = PAYTRANS_TEXT(
    "The settings file %1 was not found. Set it up in the settings window: paytrans --settings; or copy the "
    "example %2 there and fill it in (see paytrans.txt beside paytrans.exe); or name another file with --config "
    "FILE.");
#else
constexpr const char* kNotFound = PAYTRANS_TEXT(
    "The settings file %1 was not found. Set it up in the settings window: paytrans --settings; or copy the "
    "example /usr/share/doc/paytrans/examples/paytrans.ini there and fill it in (see man paytrans); or name "
    "another file with --config FILE.");
#endif
constexpr const char* kNotAFile =
    PAYTRANS_TEXT("The settings file %1 is %2. Name the settings file itself with --config FILE.");
constexpr const char* kFolder = PAYTRANS_TEXT("a folder");
constexpr const char* kPipe = PAYTRANS_TEXT("a pipe");
constexpr const char* kSocket = PAYTRANS_TEXT("a socket");
constexpr const char* kDevice = PAYTRANS_TEXT("a device");
constexpr const char* kNotRegular = PAYTRANS_TEXT("not a regular file");

// Where the settings file lies in a configuration folder.
const std::filesystem::path kSettingsFileTail = std::filesystem::path("paytrans") / "paytrans.ini";

// The blanks around a line, a section name, a key or a value; a carriage
// return is one of them, so a file saved with Windows line ends reads the same.
constexpr std::string_view kLineBlanks = " \t\r";

// A byte offset in decimal or 0x hexadecimal, the whole of `text`.
std::optional<std::uint64_t> ParseOffset(std::string_view text) {
  // std::from_chars takes no 0x prefix, so the prefix is cut off and the base switched: 0x10 is
  // read as 10 in base 16, giving 16. A bare 0x is too short for that; it is read in base 10,
  // stops at the x and is refused.
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  std::uint64_t offset = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), offset, base);
  // error covers a missing first digit and a value over 64 bits; end covers leftover characters,
  // such as the k of 10k. A minus sign is refused too, since the type is unsigned.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return offset;
}

// "FROM-TO" or "FROM-", several separated by commas; nullopt for anything
// else, or a range that ends before it starts.
std::optional<std::vector<LockRange>> ParseLockRanges(std::string_view text) {
  // Each turn takes the item before the next comma, or the rest of the text when there is none. So
  // "5-9, 20-" gives 5 to 9 and 20 to the end, while an empty value or a comma at the end leaves
  // an item without a dash, which refuses the whole value.
  std::vector<LockRange> ranges;
  for (;;) {
    const std::size_t comma = text.find(',');
    const std::string_view item = Trim(text.substr(0, comma), kLineBlanks);
    const std::size_t dash = item.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto from = ParseOffset(Trim(item.substr(0, dash), kLineBlanks));
    const std::string_view toText = Trim(item.substr(dash + 1), kLineBlanks);
    const auto to = toText.empty() ? std::nullopt : ParseOffset(toText);
    // `to` is empty both for an open range and for a bad number, so toText tells them apart: 20-
    // passes, 20-x does not. Equal ends pass, since ranges are inclusive: 7-7 is one byte.
    if (!from || (!toText.empty() && (!to || *to < *from))) return std::nullopt;
    ranges.push_back({*from, to});
    if (comma == std::string_view::npos) return ranges;
    text.remove_prefix(comma + 1);
  }
}

// "yes" or "no" (also "true"/"false", "1"/"0", "on"/"off", in any letter
// case); nullopt for anything else.
std::optional<bool> ParseSwitch(std::string_view text) {
  for (const char* yes : {"yes", "true", "1", "on"})
    if (EqualIgnoringAsciiCase(text, yes)) return true;
  for (const char* no : {"no", "false", "0", "off"})
    if (EqualIgnoringAsciiCase(text, no)) return false;
  return std::nullopt;
}

// Stores one key of a known section; false when the key is not one of ours.
// Throws Failure for a value the key cannot take.
bool Assign(Settings& settings, const std::string& section, const std::string& key, const std::string& value,
            const std::filesystem::path& file, int line) {
  // ParseSettings passes section and key in lower case, so plain comparisons do; values keep their
  // case. A new setting needs a branch here, or ParseSettings reports it as unknown.
  if (section == "1c" && key == "path") {
    settings.exchangeFolder = PathFromUtf8(value);
    // Kept as written, because LoadSettings may put the settings file's folder in front of
    // exchangeFolder.
    settings.exchangeFolderName = value;
  } else if (section == "1c" && key == "record_locks") {
    auto ranges = ParseLockRanges(value);
    if (!ranges) throw Failure(Message::Of(kBadLockRanges, file, line, value), FailureKind::kSettings);
    settings.recordLocks = std::move(*ranges);
  } else if (section == "1c" && key == "compact_after_run") {
    const auto compact = ParseSwitch(value);
    if (!compact) throw Failure(Message::Of(kBadSwitch, file, line, key, value), FailureKind::kSettings);
    settings.compactAfterRun = *compact;
  } else if (section == "tolm" && key == "server") {
    settings.server = value;
  } else if (section == "tolm" && key == "user") {
    settings.user = value;
  } else if (section == "tolm" && key == "password") {
    settings.password = value;
  } else if (section == "tolm" && key == "history") {
    if (value != "database" && value != "folder")
      throw Failure(Message::Of(kBadHistory, file, line, value), FailureKind::kSettings);
    settings.historyInFolder = value == "folder";
  } else if (section == "tolm" && key == "grant") {
    settings.grantee = value;
  } else if (section == "tolm" && key == "history_years") {
    int years = 0;
    const auto read = std::from_chars(value.data(), value.data() + value.size(), years);
    // The number must fill the whole value: 2.5 stops at the point, so ptr falls short of the end
    // and the line is refused. An empty value fails through ec.
    if (read.ec != std::errc() || read.ptr != value.data() + value.size() || years < 1 || years > 100)
      throw Failure(Message::Of(kBadHistoryYears, file, line, value), FailureKind::kSettings);
    settings.historyYears = years;
  } else if (section == "tolm" && key == "timeout") {
    int seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || seconds < 1 ||
        seconds > Settings::kMostConnectTimeout)
      throw Failure(Message::Of(kBadTimeout, file, line, Settings::kMostConnectTimeout, value), FailureKind::kSettings);
    settings.connectTimeout = seconds;
  } else {
    return false;
  }
  return true;
}

std::string ReadFile(const std::filesystem::path& file) {
  // Binary mode hands the bytes over unchanged; ParseSettings trims the carriage returns itself.
  // An empty file gives an empty string, which ParseSettings refuses for its missing path.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw Failure(Message::Of(kCannotRead, file), FailureKind::kSettings);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void RefuseReadablePassword(const std::filesystem::path& file) {
  // Looks only at who can read the file, not at what it holds, so call it only once a password was
  // found there, as LoadSettings does.
  if (OthersCanRead(file)) throw Failure(Message::Of(kReadableByOthers, file), FailureKind::kSettings);
}

// What a path that is not a regular file is, in a message.
Message KindOfFile(const std::filesystem::file_status& status) {
  switch (status.type()) {
    case std::filesystem::file_type::directory:
      return Message::Of(kFolder);
    case std::filesystem::file_type::fifo:
      return Message::Of(kPipe);
    case std::filesystem::file_type::socket:
      return Message::Of(kSocket);
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
      return Message::Of(kDevice);
    default:
      return Message::Of(kNotRegular);
  }
}

// The folders that may hold the settings of every user of the machine, the
// first that has them winning: Windows, %PROGRAMDATA%; POSIX, the absolute
// folders of XDG_CONFIG_DIRS (/etc/xdg when unset).
std::vector<std::filesystem::path> SystemSettingsFolders(const EnvironmentLookup& environment) {
  std::vector<std::filesystem::path> folders;
#ifdef _WIN32
  if (auto programData = environment("PROGRAMDATA"); programData && !programData->empty())
    folders.push_back(PathFromUtf8(*programData));
#else
  // `list` is a view into `dirs`, so `dirs` must stay alive until the loop ends.
  const auto dirs = environment("XDG_CONFIG_DIRS");
  std::string_view list = dirs && !dirs->empty() ? std::string_view(*dirs) : std::string_view("/etc/xdg");
  // Each turn cuts off the part before the next colon. /etc/xdg:conf::/opt/etc gives /etc/xdg and
  // /opt/etc: conf is relative and the part between the two colons is empty, so both are passed
  // over.
  while (!list.empty()) {
    const std::size_t colon = list.find(':');
    const std::string_view dir = list.substr(0, colon);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    if (!dir.empty() && dir.front() == '/') folders.push_back(PathFromUtf8(dir));
  }
#endif
  return folders;
}

// That the settings file `file` is missing, and how to make one.
Message NotFound(const std::filesystem::path& file) {
#ifdef _WIN32
  return Message::Of(kNotFound, file, Utf8FromPath(PathFromUtf8(ProgramFolder()) / "paytrans.ini"));
#else
  return Message::Of(kNotFound, file);
#endif
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const char* name) { return EnvironmentVariable(name); }

Settings ParseSettings(std::string_view text, const std::filesystem::path& file) {
  Settings settings;
  settings.file = file;
  std::string section;
  std::map<std::string, int> setOn;  // "section.key": the line that set it
  // Notepad and other editors start UTF-8 files with a byte-order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::istringstream lines{std::string(text)};
  std::string raw;
  for (int number = 1; std::getline(lines, raw); ++number) {
    const std::string line(Trim(raw, kLineBlanks));
    // Only a whole line can be a comment: a ; or # further along stays part of the value, which
    // matters for passwords.
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    // Both brackets must enclose the whole line. A lone [, or a section name with a remark after
    // it, goes on to the test for = and is refused there unless it contains one.
    if (line.front() == '[' && line.back() == ']') {
      section = AsciiLower(Trim(std::string_view(line).substr(1, line.size() - 2), kLineBlanks));
      continue;
    }
    // The first = splits the line, so "password = a=b" gives the value a=b.
    const auto equals = line.find('=');
    if (equals == std::string::npos) throw Failure(Message::Of(kNotALine, file, number), FailureKind::kSettings);
    const std::string key = AsciiLower(Trim(std::string_view(line).substr(0, equals), kLineBlanks));
    const std::string value(Trim(std::string_view(line).substr(equals + 1), kLineBlanks));
    // Keys of other sections, and keys before the first section, are passed over. The test for =
    // above still applies to their lines.
    if (section != "1c" && section != "tolm") continue;
    if (!Assign(settings, section, key, value, file, number))
      throw Failure(Message::Of(kUnknownSetting, file, number, key, section), FailureKind::kSettings);
    const auto [first, isNew] = setOn.emplace(section + "." + key, number);
    if (!isNew)
      throw Failure(Message::Of(kSetTwice, file, first->second, number, key, section), FailureKind::kSettings);
  }
  // A path line with nothing after the = counts as missing too, because Assign then stores an
  // empty folder.
  if (!setOn.contains("1c.path") || settings.exchangeFolder.empty())
    throw Failure(Message::Of(kNoPath, file), FailureKind::kSettings);
  return settings;
}

std::filesystem::path OwnSettingsFilePath(const std::optional<std::filesystem::path>& commandLine,
                                          const EnvironmentLookup& environment) {
  if (commandLine) return *commandLine;
  if (auto named = environment("PAYTRANS_CONFIG"); named && !named->empty()) return PathFromUtf8(*named);
#ifdef _WIN32
  if (auto appData = environment("APPDATA"); appData && !appData->empty())
    return PathFromUtf8(*appData) / kSettingsFileTail;
#endif
  // Windows gets here as well when APPDATA is unset or empty. Without HOME the path starts at the
  // folder the program was started in.
  const auto xdg = environment("XDG_CONFIG_HOME");
  const auto home = environment("HOME");
  return xdg && !xdg->empty() ? PathFromUtf8(*xdg) / kSettingsFileTail
                              : PathFromUtf8(home ? *home : ".") / ".config" / kSettingsFileTail;
}

std::filesystem::path SettingsFilePath(const std::optional<std::filesystem::path>& commandLine,
                                       const EnvironmentLookup& environment) {
  const std::filesystem::path own = OwnSettingsFilePath(commandLine, environment);
  // A file named on the command line, or by PAYTRANS_CONFIG below, is returned even when it does
  // not exist. LoadSettings then reports that name as not found instead of quietly reading the
  // machine's settings.
  if (commandLine) return own;
  if (auto named = environment("PAYTRANS_CONFIG"); named && !named->empty()) return own;
  std::error_code error;
  if (std::filesystem::exists(own, error)) return own;
  // A user without settings of their own gets the machine's, which an
  // administrator set up for every user.
  for (const std::filesystem::path& folder : SystemSettingsFolders(environment)) {
    const std::filesystem::path system = folder / kSettingsFileTail;
    if (std::filesystem::exists(system, error)) return system;
  }
  // Nothing exists, so the message about the missing file names the one the user can create.
  return own;
}

bool NamesDatabaseServer(const std::string& server) {
  // A drive letter's colon must not pass for the one after a host name: C:\data\a.gdb is a file,
  // while dbhost:/data/a.gdb names a server. A name without a colon, or one that starts with / or
  // a dot, counts as a file as well. The cast is needed because isalpha is undefined for negative
  // char values, which UTF-8 bytes can be.
  const bool windowsPath = server.size() >= 3 && std::isalpha(static_cast<unsigned char>(server[0])) &&
                           server[1] == ':' && (server[2] == '\\' || server[2] == '/');
  return !server.empty() && !windowsPath && server.find(':') != std::string::npos && server.front() != '/' &&
         server.front() != '.';
}

Settings LoadSettings(const std::optional<std::filesystem::path>& commandLine, const EnvironmentLookup& environment) {
  const auto file = SettingsFilePath(commandLine, environment);
  std::error_code error;
  // status follows links, so a link to a regular file is accepted and a dangling one counts as
  // missing.
  const auto status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) throw Failure(NotFound(file), FailureKind::kSettings);
  if (!std::filesystem::is_regular_file(status))
    throw Failure(Message::Of(kNotAFile, file, KindOfFile(status)), FailureKind::kSettings);
  Settings settings = ParseSettings(ReadFile(file), file);
  // A relative folder is taken from where the settings file lies, not from
  // wherever the program happens to be started.
  if (settings.exchangeFolder.is_relative()) settings.exchangeFolder = file.parent_path() / settings.exchangeFolder;
  const std::filesystem::path own = OwnSettingsFilePath(commandLine, environment);
  // The two differ only when SettingsFilePath fell back to the machine's file. The password check
  // below relies on ownFile being empty otherwise.
  if (file != own) settings.ownFile = own;
  // This comes before ISC_PASSWORD is looked at, so the password tested is the file's own: one
  // that others can read is refused even when the environment supplies another. The machine's file
  // is tested first because making it private, as the other message advises, would shut other
  // users out of their settings.
  if (!settings.password.empty()) {
    if (!settings.ownFile.empty() && OthersCanRead(file))
      throw Failure(Message::Of(kMachineFileHoldsPassword, file, settings.ownFile), FailureKind::kSettings);
    RefuseReadablePassword(file);
  }
  // An empty ISC_PASSWORD counts as unset and leaves the file's password and passwordFrom as they
  // are.
  if (auto password = environment("ISC_PASSWORD"); password && !password->empty()) {
    settings.password = *password;
    settings.passwordFrom = PasswordSource::kEnvironment;
  }
  return settings;
}

}  // namespace paytrans
