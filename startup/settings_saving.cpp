/*
 * Checks the settings, turns them into the text of a sectioned key = value file and puts that text
 * on disk. SaveSettings copies the settings, drops a password that is not to be kept, has the copy
 * checked by UnsavableSetting, makes the folder and hands SettingsText's result to ReplaceFile.
 * The check has to come before the writing, because SettingsText puts the values out as they are,
 * without quoting or escaping. Problems travel as Message values until SaveSettings throws them as
 * Failure.
 */
#include "startup/settings_saving.h"

#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "files/whole_file.h"
#include "platform/file_handle.h"
#include "platform/utf8_path.h"

namespace paytrans {

namespace {

constexpr const char* kNoFolder =
    PAYTRANS_TEXT("Choose the exchange folder, the one that holds caption.DBF and detail.DBF.");
constexpr const char* kNoServer =
    PAYTRANS_TEXT("Give the database: its file, or host:path of a database server (host/port:path with a port).");
constexpr const char* kNoUser = PAYTRANS_TEXT("Give the database user.");
constexpr const char* kLineBreak =
    PAYTRANS_TEXT("The field \"%1\" holds a line break, which a settings file cannot keep. Remove it.");
constexpr const char* kBlanks = PAYTRANS_TEXT(
    "The field \"%1\" starts or ends with a blank, which a settings file drops. Remove the blank, or, for the "
    "password, do not keep it in the file.");
constexpr const char* kFolderNotMade = PAYTRANS_TEXT("The folder %1 for the settings file could not be made: %2");
constexpr const char* kFolderField = PAYTRANS_TEXT("Exchange folder");
constexpr const char* kServerField = PAYTRANS_TEXT("Database");
constexpr const char* kUserField = PAYTRANS_TEXT("User");
constexpr const char* kPasswordField = PAYTRANS_TEXT("Password");

constexpr std::string_view kLineBreaks = "\r\n";
constexpr std::string_view kBlankChars = " \t";

// What keeps the value of field `field` from being read back as it is.
std::optional<Message> UnsavableValue(const std::string& value, const char* field) {
  if (value.find_first_of(kLineBreaks) != std::string::npos) return Message::Of(kLineBreak, Message::Of(field));
  // front() and back() need at least one character, so emptiness is tested first. An empty value
  // passes here: UnsavableSetting refuses the fields that must be filled, which leaves the
  // password free to be empty.
  if (!value.empty() && (kBlankChars.find(value.front()) != std::string_view::npos ||
                         kBlankChars.find(value.back()) != std::string_view::npos))
    return Message::Of(kBlanks, Message::Of(field));
  return std::nullopt;
}

// "FROM-TO" or "FROM-", separated by commas, as ParseSettings reads them.
std::string LockRangesText(const std::vector<LockRange>& ranges) {
  std::ostringstream text;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (i > 0) text << ", ";
    // The ranges 10 to 20 and 30 without an end come out as "10-20, 30-".
    text << ranges[i].from << "-";
    if (ranges[i].to) text << *ranges[i].to;
  }
  return text.str();
}

}  // namespace

std::optional<Message> UnsavableSetting(const Settings& settings) {
  const std::string folder = Utf8FromPath(settings.exchangeFolder);
  if (folder.empty()) return Message::Of(kNoFolder);
  if (settings.server.empty()) return Message::Of(kNoServer);
  if (settings.user.empty()) return Message::Of(kNoUser);
  // The braced list needs one pair type for its four entries; `folder` is const so that its
  // address has the same type as those of the members of the const `settings`.
  for (const auto& [value, field] :
       {std::pair{&folder, kFolderField}, std::pair{&settings.server, kServerField},
        std::pair{&settings.user, kUserField}, std::pair{&settings.password, kPasswordField}})
    if (auto problem = UnsavableValue(*value, field)) return problem;
  return std::nullopt;
}

std::string SettingsText(const Settings& settings, bool keepPassword) {
  std::ostringstream text;
  text << "; paytrans settings, written by its settings window (paytrans --settings).\n"
       << "[1c]\npath = " << Utf8FromPath(settings.exchangeFolder) << "\n";
  // An optional line is left out when the setting has its default, so the defaults compared with
  // here must agree with what ParseSettings assumes for a missing line.
  if (settings.recordLocks != kCommonRecordLockRanges)
    text << "record_locks = " << LockRangesText(settings.recordLocks) << "\n";
  if (settings.compactAfterRun) text << "compact_after_run = yes\n";
  text << "\n[tolm]\nserver = " << settings.server << "\nuser = " << settings.user << "\n";
  if (keepPassword && !settings.password.empty()) text << "password = " << settings.password << "\n";
  if (settings.historyInFolder) text << "history = folder\n";
  if (!settings.grantee.empty()) text << "grant = " << settings.grantee << "\n";
  if (settings.historyYears != Settings{}.historyYears) text << "history_years = " << settings.historyYears << "\n";
  if (settings.connectTimeout != Settings::kDefaultConnectTimeout)
    text << "timeout = " << settings.connectTimeout << "\n";
  return text.str();
}

void SaveSettings(const Settings& settings, bool keepPassword, const std::filesystem::path& file) {
  Settings written = settings;
  // Cleared before the check, so that a password with a blank at its end does not stop a save that
  // leaves it out.
  if (!keepPassword) written.password.clear();
  if (auto problem = UnsavableSetting(written)) throw Failure(*problem);
  const std::filesystem::path folder = file.parent_path();
  std::error_code error;
  // A bare file name has an empty parent path and needs no folder. `error` then stays clear, as it
  // does when the folder already exists.
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) throw Failure(Message::Of(kFolderNotMade, folder, SystemMessage(error)));
  ReplaceFile(file, {SettingsText(written, keepPassword)}, NewFileAccess::kOwnerOnly);
}

}  // namespace paytrans
