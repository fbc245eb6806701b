#pragma once

#include <cstddef>
#include <filesystem>

#include "bench/support/case_shape.h"

namespace paytrans::bench {

// The exchange rows of one written folder.
struct ExchangeCounts {
  std::size_t headers = 0;
  std::size_t lines = 0;
};

// Writes caption.DBF and detail.DBF (Windows-1251, the producer's layouts)
// into `folder` with size.headersPerScale * scale documents of
// size.linesPerHeader lines each, keyed to BuildTargetDatabase's rows: mostly
// valid payment orders, about 3 % cheques (PROGINDEX 64, PERIOD "1".."12"),
// about 2 % rejected for each header check (facial account, treasury
// account, recipient) and 1 % for each line check (facial account, each
// classifier); one pair of documents in ten has its lines interleaved, and
// one line in a thousand names no header. The same arguments always give the
// same files. Throws Failure.
ExchangeCounts WriteExchange(const std::filesystem::path& folder, const CaseSize& size, int scale);

}  // namespace paytrans::bench
