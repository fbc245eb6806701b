#pragma once

// Where a run's report may go. The report is written after the run over
// whatever its path names, so a path that names a file the run itself works
// with would destroy that file.

#include <filesystem>
#include <optional>

#include "base/message.h"
#include "startup/settings.h"

namespace paytrans {

// Why `report` cannot take the report, or nullopt when it can: it names,
// however written (a symbolic link, "..", a hard link, another letter case
// for the names in the exchange folder), the settings file `settingsFile`,
// or, with `settings`, the database file, caption.DBF, detail.DBF, the
// folder's lock file, its record of imports, or anything in its work folder
// .paytrans.
std::optional<Message> ReportPlaceProblem(const std::filesystem::path& report,
                                          const std::filesystem::path& settingsFile, const Settings* settings);

}  // namespace paytrans
