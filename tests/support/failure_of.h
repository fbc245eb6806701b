#pragma once

#include <functional>
#include <string>

#include "base/failure.h"

namespace paytrans::test_support {

// The message of the Failure that `action` throws, or "(no failure)".
inline std::string FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "(no failure)";
}

}  // namespace paytrans::test_support
