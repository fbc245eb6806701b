#pragma once

#include <vector>

#include "dbf/dbf_table.h"

namespace paytrans::demo {

// The column layouts the producing accounting system writes caption.DBF and
// detail.DBF with: field names, dBase types, widths and decimals, in file
// order. Used to lay out demo, test and benchmark exchange folders.
const std::vector<DbfFieldSpec>& CaptionLayout();
const std::vector<DbfFieldSpec>& DetailLayout();

}  // namespace paytrans::demo
