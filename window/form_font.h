#pragma once

#include <QFont>

namespace paytrans {

// The window's font: "MS Sans Serif", 8 points, that is 11 pixels at 96 dpi
// and in proportion at `logicalDpi`. Loads Wine's metric-compatible
// ms_sans_serif.ttf into the application the first time it is called, when
// the system has it; without it the usual font substitution applies.
QFont FormFont(int logicalDpi);

}  // namespace paytrans
