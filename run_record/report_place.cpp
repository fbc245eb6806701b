#include "run_record/report_place.h"

#include <array>
#include <string>
#include <system_error>
#include <vector>

#include "base/text.h"
#include "exchange/import_record.h"
#include "platform/utf8_path.h"

namespace paytrans {

namespace {

constexpr const char* kRunsOwnFile = PAYTRANS_TEXT(
    "The report cannot be written to %1: that is %2, which paytrans works with, and the report would replace it. "
    "Name another file with --report.");
constexpr const char* kSettingsFile = PAYTRANS_TEXT("the settings file");
constexpr const char* kDatabaseFile = PAYTRANS_TEXT("the database file");
constexpr const char* kExchangeFile = PAYTRANS_TEXT("%1 in the exchange folder");

// The names in the exchange folder that belong to the run, in lower case.
constexpr std::array<const char*, 4> kFolderNames = {"caption.dbf", "detail.dbf", "paytrans.lock", kImportRecordFile};
constexpr const char* kWorkFolder = ".paytrans";

// `path` made absolute, with the links of the part that exists followed and
// "." and ".." taken out.
std::filesystem::path Resolved(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : resolved;
}

// Whether `a` and `b` name the same file: the same path once resolved, or,
// both existing, the same file by another name (a hard link).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (Resolved(a) == Resolved(b)) return true;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

// The paths a connection string may name the database file by: the string
// itself (the embedded engine's plain path), and the part after "host:" or
// "host/port:" (a server's file, when it runs on this machine).
std::vector<std::filesystem::path> DatabaseFiles(const std::string& server) {
  std::vector<std::filesystem::path> files;
  if (server.empty()) return files;
  files.push_back(PathFromUtf8(server));
  const std::size_t colon = server.find(':');
  const bool driveLetter = colon == 1;
  if (colon != std::string::npos && !driveLetter && colon + 1 < server.size())
    files.push_back(PathFromUtf8(server.substr(colon + 1)));
  return files;
}

// Which of the exchange folder's own files `report` is, if any.
std::optional<std::string> ExchangeFolderFile(const std::filesystem::path& report,
                                              const std::filesystem::path& folder) {
  const std::filesystem::path resolved = Resolved(report);
  const std::filesystem::path resolvedFolder = Resolved(folder);
  const std::filesystem::path work = resolvedFolder / kWorkFolder;
  const std::filesystem::path inWork = resolved.lexically_relative(work);
  if (!inWork.empty() && *inWork.begin() != "..") return std::string(kWorkFolder);
  const std::string name = AsciiLower(resolved.filename().string());
  for (const char* own : kFolderNames) {
    if (resolved.parent_path() == resolvedFolder && name == own) return resolved.filename().string();
  }
  // A hard link elsewhere to one of them.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string entryName = AsciiLower(entry.path().filename().string());
    for (const char* own : kFolderNames)
      if (entryName == own && SameFile(report, entry.path())) return entry.path().filename().string();
  }
  return std::nullopt;
}

}  // namespace

std::optional<Message> ReportPlaceProblem(const std::filesystem::path& report,
                                          const std::filesystem::path& settingsFile, const Settings* settings) {
  const std::string named = report.string();
  if (!settingsFile.empty() && SameFile(report, settingsFile))
    return Message::Of(kRunsOwnFile, named, Message::Of(kSettingsFile));
  if (settings == nullptr) return std::nullopt;
  for (const std::filesystem::path& database : DatabaseFiles(settings->server))
    if (SameFile(report, database)) return Message::Of(kRunsOwnFile, named, Message::Of(kDatabaseFile));
  if (const auto own = ExchangeFolderFile(report, settings->exchangeFolder))
    return Message::Of(kRunsOwnFile, named, Message::Of(kExchangeFile, *own));
  return std::nullopt;
}

}  // namespace paytrans
