#include "presentation/error_text.h"

#include <new>

#include "base/failure.h"
#include "base/utf8.h"

namespace paytrans {

std::string ErrorText(const std::string& message) {
  if (message.empty() || LastCodePoint(message) <= U'.') return message;
  return message + ".";
}

namespace {

constexpr const char* kOutOfMemory = PAYTRANS_TEXT(
    "paytrans ran out of memory. Close other programs, or give paytrans more memory, then start paytrans again.");

}  // namespace

Message MessageOf(const std::exception& error) {
  if (const auto* failure = dynamic_cast<const Failure*>(&error)) return failure->Text();
  if (dynamic_cast<const std::bad_alloc*>(&error)) return Message::Of(kOutOfMemory);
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
