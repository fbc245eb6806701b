#pragma once

#include <stdexcept>
#include <string>

namespace paytrans {

// The one error that ends start-up or a run. Its message is exactly what the
// user sees (in the error box, or on standard error in batch mode): a database
// error keeps the database's own text, a file error names the file.
class Failure : public std::runtime_error {
 public:
  explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

// The message of the Failure thrown when a value cannot be turned into a
// number: Null (an empty field), a text that is not a number, a number too
// large for a whole number.
inline constexpr const char* kInvalidVariantConversion = "Invalid variant type conversion";

}  // namespace paytrans
