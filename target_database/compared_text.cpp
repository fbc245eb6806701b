/*
 * Brings texts and column values into the form in which equality is decided.
 */
#include "target_database/compared_text.h"

namespace paytrans {

std::string_view WithoutTrailingBlanks(std::string_view text) {
  // A text of blanks alone becomes empty. The result points into the caller's text, which must
  // outlive it.
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string EngineText(const Value& value) { return value.IsText() ? value.Text() : value.ToText(); }

}  // namespace paytrans
