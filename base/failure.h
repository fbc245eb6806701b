#pragma once

#include <stdexcept>
#include <string>

#include "base/message.h"

namespace paytrans {

// What kind of failure it is, where a caller acts on the kind and not only
// shows the message.
enum class FailureKind {
  kOther,
  // A value could not be turned into a number, and where it came from is not
  // said yet (see InvalidVariantConversion).
  kNotANumber,
  // The run's documents were committed to the target, but the exchange files
  // were not finished: the next start finishes them.
  kAfterCommit,
  // Another program had the exchange folder or files (another paytrans, the
  // producing program writing them): a later start may well succeed.
  kBusy,
  // The target database did not answer: no server at the address, none in
  // the time allowed, the connection lost. A later start may well succeed.
  kUnreachable,
  // The settings are wrong or do not fit this machine (a missing settings
  // file, a database that does not exist, a login refused): a person must
  // correct them.
  kSettings,
};

// The one error that ends start-up or a run. Its message is exactly what the
// user sees (in the error box, or on standard error in batch mode): a database
// error keeps the database's own text, a file error names the file. what()
// gives it in English; Text().Localized() in the user's language. Kind() says
// what a caller may do about it besides showing it (kOther when nothing).
class Failure : public std::runtime_error {
 public:
  explicit Failure(Message message, FailureKind kind = FailureKind::kOther)
      : std::runtime_error(message.English()), text_(std::move(message)), kind_(kind) {}

  const Message& Text() const { return text_; }
  FailureKind Kind() const { return kind_; }

 private:
  Message text_;
  FailureKind kind_;
};

// The message of the Failure thrown when a value cannot be turned into a
// number: Null (an empty field), a text that is not a number, a number too
// large for a whole number. Where the value came from follows it, when known.
inline constexpr const char* kInvalidVariantConversion = PAYTRANS_TEXT("Invalid variant type conversion");

// The Failure of a value that cannot be turned into a number.
inline Failure InvalidVariantConversion() {
  return Failure(Message::Of(kInvalidVariantConversion), FailureKind::kNotANumber);
}

}  // namespace paytrans
