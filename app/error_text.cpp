/*
 * Completes error messages with a full stop and turns exceptions into messages for the user's
 * language.
 */
#include "app/error_text.h"

#include "base/failure.h"
#include "base/utf8.h"

namespace paytrans {

std::string ErrorText(const std::string& message) {
  // A last character up to U+002E, such as '.', '!' or ')', gets no stop; a letter or digit does.
  if (message.empty() || LastCodePoint(message) <= U'.') return message;
  return message + ".";
}

Message MessageOf(const std::exception& error) {
  if (const auto* failure = dynamic_cast<const Failure*>(&error)) return failure->Text();
  return Message(error.what());
}

std::string LocalizedMessage(const std::exception& error) { return MessageOf(error).Localized(); }

}  // namespace paytrans
