#pragma once

#include <functional>
#include <string>

#include "base/failure.h"
#include "translations/message_catalogue.h"

namespace paytrans::test_support {

// The message of the Failure that `action` throws in Russian, from the
// program's Russian catalogue, or "(no failure)". The process speaks English
// again afterwards.
inline std::string RussianFailureOf(const std::function<void()>& action) {
  std::string text = "(no failure)";
  try {
    action();
  } catch (const Failure& failure) {
    InstallRussianCatalogue();
    text = failure.Text().Localized();
    InstallTranslation(nullptr);
  }
  return text;
}

}  // namespace paytrans::test_support
