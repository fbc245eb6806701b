#include "presentation/error_text.h"

#include <new>
#include <system_error>

#include "base/failure.h"
#include "base/utf8.h"
#include "platform/file_handle.h"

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
  std::string what = error.what();
  // The system's part of the text as the system words it for people (on
  // Windows in UTF-8, not in the ANSI code page the C++ library uses).
  if (const auto* system = dynamic_cast<const std::system_error*>(&error)) {
    const std::string native = system->code().message();
    if (const std::size_t at = what.find(native); !native.empty() && at != std::string::npos)
      what.replace(at, native.size(), SystemMessage(system->code()));
  }
  return Message(what);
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
