#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "base/failure.h"
#include "run_record/run_job.h"
#include "startup/settings.h"

namespace paytrans {

// Where a run's record goes: the report the user asked for, and the run log.
struct RecordPlaces {
  std::optional<std::filesystem::path> reportFile;
  std::optional<std::filesystem::path> logFile;
  // The settings file the command line names, for the record of a start
  // that failed (see LoadSettings).
  std::optional<std::filesystem::path> configFile;
};

// The report `reportFile` and the settings file `configFile`, as the command
// line names them, with the run log when there is one (RunLogPath).
RecordPlaces RecordPlacesOf(const std::optional<std::filesystem::path>& reportFile,
                            const std::optional<std::filesystem::path>& configFile);

// The settings of the session a job starts, or null while none has started.
using StartedSettings = std::function<const Settings*()>;

// `job` made to keep its record. The job is performed with what it reports
// noted, and then, whether it succeeded or failed, its record goes to the run
// log and its report to `places.reportFile`; the job's failure, if any, is
// thrown on after that. The exchange folder and the target of the record come
// from `startedSettings` once the job has ended, when it gives them, else
// from the settings when they can be read. A log that cannot be written is
// told on `warnings` and changes nothing else; a report that cannot be
// written after a good run is the run's error in the log and throws Failure
// ("The documents were imported, but the report could not be written: ..."),
// since a scheduled import must not pass for complete without its report.
// `warnings` and what `startedSettings` refers to must outlive the job.
RunJob RecordedJob(RunJob job, StartedSettings startedSettings, RecordPlaces places, std::ostream& warnings);

// Keeps the record of a start that failed before a run could begin (the
// window's start-up), with `message` as its failure and `kind` as its kind,
// as RecordedJob does.
void RecordFailedStart(const std::string& message, FailureKind kind, const RecordPlaces& places,
                       std::ostream& warnings);

}  // namespace paytrans
