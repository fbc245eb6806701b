#include "run_record/recorded_job.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "base/failure.h"
#include "presentation/error_text.h"
#include "run_record/exit_status.h"
#include "run_record/run_log.h"

namespace paytrans {

namespace {

constexpr const char* kReportNotWritten =
    PAYTRANS_TEXT("The documents were imported, but the report could not be written: %1");

// Passes every event on and keeps the summary for the record.
class NotingEvents : public RunEvents {
 public:
  NotingEvents(RunEvents& next, RunOutcome& outcome) : next_(next), outcome_(outcome) {}

  void RunStarted() override { next_.RunStarted(); }
  void PassDone(int done, int total) override { next_.PassDone(done, total); }
  void DocumentsChecked(const RunSummary& summary) override {
    outcome_.summary = summary;
    next_.DocumentsChecked(summary);
  }
  void RunFinished() override { next_.RunFinished(); }
  void RunFailed(const std::string& message) override { next_.RunFailed(message); }

 private:
  RunEvents& next_;
  RunOutcome& outcome_;
};

// The folder as one name, whatever way the settings wrote it (relative, with
// "..", through a link); as written when that cannot be told.
std::filesystem::path CanonicalFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, error);
  return error ? folder : canonical;
}

RunRecord NewRunRecord() {
  RunRecord record;
  record.start = LogTimeNow();
  record.user = CurrentUser();
  record.host = CurrentHost();
  return record;
}

// The exchange folder and the target of the record, from `settings`.
void NameTheFolderAndTarget(RunRecord& record, const Settings& settings) {
  record.exchangeFolder = CanonicalFolder(settings.exchangeFolder).string();
  record.target = TargetName(settings);
}

// A start that failed still names the folder and the target in its record
// when the settings can be read.
void NameWhatTheSettingsSay(RunRecord& record, const RecordPlaces& places) {
  try {
    NameTheFolderAndTarget(record, LoadSettings(places.configFile));
  } catch (const std::exception&) {
    // The settings are what failed: the record names neither.
  }
}

// The record to the report and the log, as RecordedJob promises. A report
// that cannot be written after a good run is the run's error in the log
// too, and is thrown.
void KeepRecord(RunRecord record, const RecordPlaces& places, std::ostream& warnings) {
  std::optional<Failure> reportFailure;
  if (places.reportFile) {
    try {
      WriteReport(*places.reportFile, record.outcome);
    } catch (const std::exception& e) {
      if (record.outcome.failure) {
        warnings << "paytrans: " << LocalizedMessage(e) << std::endl;
      } else {
        reportFailure = Failure(Message::Of(kReportNotWritten, MessageOf(e)));
        record.outcome.failure = reportFailure->Text().Localized();
        record.outcome.failureKind = FailureKind::kOther;
        record.outcome.committed = true;  // the documents were imported all the same
      }
    }
  }
  if (places.logFile) {
    try {
      AppendRunRecord(*places.logFile, record);
    } catch (const std::exception& e) {
      warnings << "paytrans: " << LocalizedMessage(e) << std::endl;
    }
  }
  if (reportFailure) throw *reportFailure;
}

}  // namespace

RecordPlaces RecordPlacesOf(const std::optional<std::filesystem::path>& reportFile,
                            const std::optional<std::filesystem::path>& configFile) {
  return {reportFile, RunLogPath(), configFile};
}

RunJob RecordedJob(RunJob job, StartedSettings startedSettings, RecordPlaces places, std::ostream& warnings) {
  return [job = std::move(job), startedSettings = std::move(startedSettings), places = std::move(places),
          &warnings](RunEvents& events) {
    RunRecord record = NewRunRecord();
    NotingEvents noting(events, record.outcome);
    std::exception_ptr failure;
    try {
      job(noting);
    } catch (...) {
      failure = std::current_exception();
      record.outcome.failure = EscapedErrorMessage(failure);
      record.outcome.failureKind = FailureKindOf(failure);
      record.outcome.committed = record.outcome.failureKind == FailureKind::kAfterCommit;
    }
    record.end = LogTimeNow();
    if (const Settings* settings = startedSettings())
      NameTheFolderAndTarget(record, *settings);
    else
      NameWhatTheSettingsSay(record, places);
    KeepRecord(record, places, warnings);
    if (failure) std::rethrow_exception(failure);
  };
}

void RecordFailedStart(const std::string& message, FailureKind kind, const RecordPlaces& places,
                       std::ostream& warnings) {
  RunRecord record = NewRunRecord();
  record.end = record.start;
  record.outcome.failure = message;
  record.outcome.failureKind = kind;
  NameWhatTheSettingsSay(record, places);
  KeepRecord(record, places, warnings);
}

}  // namespace paytrans
