#pragma once

#include <filesystem>

#include "bench/support/case_shape.h"

namespace paytrans::bench {

// Creates `file` as a target database with forced writes on, as production
// databases run: the schema, the demo's reference rows (demo/demo_rows.sql)
// and the rows of `size` (organizations with their accounts, facial
// accounts, classifier codes, headers and lines already transferred), the
// latter through prepared statements in one transaction. Throws Failure.
void BuildTargetDatabase(const std::filesystem::path& file, const CaseSize& size);

// BuildTargetDatabase in a child process of its own (RunInChild), over
// whatever `file` was, so that this process has still not used the Firebird
// client afterwards. Throws std::runtime_error with the child's message when
// the building fails.
void BuildTargetDatabaseInChild(const std::filesystem::path& file, const CaseSize& size);

}  // namespace paytrans::bench
