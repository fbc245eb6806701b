#include "presentation/error_text.h"

#include "base/failure.h"
#include "base/utf8.h"

namespace paytrans {

std::string ErrorText(const std::string& message) {
  if (message.empty() || LastCodePoint(message) <= U'.') return message;
  return message + ".";
}

Message MessageOf(const std::exception& error) {
  if (const auto* failure = dynamic_cast<const Failure*>(&error)) return failure->Text();
  return Message(error.what());
}

std::string LocalizedMessage(const std::exception& error) { return MessageOf(error).Localized(); }

std::string EscapedErrorMessage(const std::exception_ptr& escaped) {
  try {
    std::rethrow_exception(escaped);
  } catch (const std::exception& e) {
    return LocalizedMessage(e);
  } catch (...) {
    return kUnknownErrorMessage;
  }
}

}  // namespace paytrans
