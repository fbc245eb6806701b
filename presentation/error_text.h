#pragma once

#include <exception>
#include <string>

#include "base/message.h"

namespace paytrans {

// The text shown for an error whose message is `message` (UTF-8): the
// message with a full stop added when it is not empty and its last character
// has a higher code than '.'. A message ending in '.', '!', a digit or a
// blank is returned unchanged. The last character is the last code point,
// not the last byte.
std::string ErrorText(const std::string& message);

// The message of an error: a Failure's text (Failure::Text), for memory that
// ran out (std::bad_alloc) "paytrans ran out of memory. ...", any other
// error's what() as a literal.
Message MessageOf(const std::exception& error);

// MessageOf(error) in the user's language.
std::string LocalizedMessage(const std::exception& error);

// The message for an error that carries no text of its own (an exception not
// derived from std::exception).
inline constexpr const char* kUnknownErrorMessage = "Неизвестная ошибка";

// The one way an exception that escaped a run or its start becomes the
// user's message: LocalizedMessage for one derived from std::exception,
// kUnknownErrorMessage for any other.
std::string EscapedErrorMessage(const std::exception_ptr& escaped);

}  // namespace paytrans
