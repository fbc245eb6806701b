#pragma once

#include <cstddef>

#include "startup/settings.h"

namespace paytrans {

// paytrans --allow-again: records in the target an allowance to import once
// more every document that the exchange files hold with the ERROR
// "Документ уже загружен"; the next run imports them (and empties their
// ERROR) unless another check rejects them. Opens the exchange folder and the
// target as a run's start does and changes no byte of the exchange files.
// Returns the number of documents allowed. Throws Failure with the problem.
std::size_t AllowDocumentsAgain(const Settings& settings);

}  // namespace paytrans
