#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "demo/demo_documents.h"

namespace paytrans::test_support {

// What the producing system does to an exchange file while paytrans may be
// working on it, written in place as dBase programs write, without a lock.

// Appends `rows`: the new rows over the end mark, a new end mark, then the
// row count in the header.
void AppendInPlace(const std::filesystem::path& file, const std::vector<demo::Fields>& rows);

// Writes `value` into `field` of row `row` (from 0), in place.
void RewriteInPlace(const std::filesystem::path& file, std::size_t row, const std::string& field, const Value& value);

}  // namespace paytrans::test_support
