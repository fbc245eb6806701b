#pragma once

#include <functional>

#include "import/run_observer.h"

namespace paytrans {

// The one run a start of the program performs, reporting to the observer it
// is given. Throws an exception derived from std::exception (normally
// Failure) whose what() is the message for the user when the run fails. May
// be called on a thread other than the caller's.
using RunJob = std::function<void(RunObserver&)>;

}  // namespace paytrans
