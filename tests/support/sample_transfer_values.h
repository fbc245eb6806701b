#pragma once

#include "target_database/target_layouts.h"

namespace paytrans::test_support {

// A header as the transfer fills it: header 901, every field set, with the
// texts of a cheque (month "Март", trust number "17") as well as those of
// an ordinary payment order, so that either layout can be built from it.
HeaderTransferValues SampleHeader();

// One of its lines: line 902 of header 901, every field set.
LineTransferValues SampleLine();

}  // namespace paytrans::test_support
