#pragma once

#include <filesystem>

#include "bench/support/case_shape.h"
#include "bench/support/large_exchange.h"
#include "tests/support/case_copy.h"

namespace paytrans::bench {

// Builds a case at `to` in a child process of its own (RunInChild): a copy
// of the target database `reference` as to.database, its folder made when
// missing, and WriteExchange's files of `size` at `scale` in to.exchange.
// Returns the exchange rows written. Throws std::runtime_error with the
// child's message when the building fails.
ExchangeCounts BuildCaseInChild(const std::filesystem::path& reference, const test_support::CaseFiles& to,
                                const CaseSize& size, int scale);

}  // namespace paytrans::bench
