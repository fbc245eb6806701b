#include "app/error_text.h"

#include "base/utf8.h"

namespace paytrans {

std::string ErrorText(const std::string& message) {
  if (message.empty() || LastCodePoint(message) <= U'.') return message;
  return message + ".";
}

}  // namespace paytrans
