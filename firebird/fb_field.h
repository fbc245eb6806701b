#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <firebird/Interface.h>

#include "base/failure.h"
#include "base/value.h"

namespace paytrans {

// One parameter or output column of a prepared statement: how the engine
// describes it and where it sits in the statement's message buffer.
struct FbField {
  unsigned type = 0;  // SQL_TEXT, SQL_LONG, ... without the nullable bit
  int subType = 0;
  int scale = 0;
  unsigned length = 0;  // bytes of data; for VARCHAR without the length word
  unsigned charSet = 0;
  unsigned offset = 0;
  unsigned nullOffset = 0;
  std::size_t position = 0;  // 1-based, for messages
  std::string name;          // an output column's alias or name; empty for parameters
};

// A value that a parameter does not take. what() names the parameter after
// the reason ("... (parameter 3)"); Reason() is the reason alone, for a caller
// that names the place in its own words.
class FieldFailure : public Failure {
 public:
  // `kind` is the reason's kind.
  FieldFailure(Message message, Message reason, std::size_t position, FailureKind kind = FailureKind::kOther)
      : Failure(std::move(message), kind), reason_(std::move(reason)), position_(position) {}

  const Message& Reason() const { return reason_; }
  std::size_t Position() const { return position_; }  // the parameter's FbField::position

 private:
  Message reason_;
  std::size_t position_;
};

// Reads the description of every field of a message.
std::vector<FbField> DescribeFields(Firebird::IMessageMetadata* metadata, Firebird::ThrowStatusWrapper* status);

// Stores `value` into the field's place in `message`, converted into the
// field's own type: numbers are rounded to whole numbers (halves to even on
// the number's shortest decimal text) or, as the engine rounds, to the
// column's decimals (halves away from zero: 0.125 is 0.13 in NUMERIC(18,2)); a
// number goes into a date as days since 30 December 1899 (the fraction being
// the time of day), into a text as its decimal text; a text goes into a number
// or a date when it reads as a number, and into a text column in Windows-1251.
// Throws Failure when the value does not fit the field (out of range, too
// long, not Windows-1251) or the field's type is one the program does not fill
// (BLOB, arrays); a text that is not a number throws
// Failure(kInvalidVariantConversion). Every failure is a FieldFailure.
void WriteField(const FbField& field, const Value& value, unsigned char* message);

// The field's value in `message`: whole numbers as integers, scaled numbers,
// floats and dates (days since 30 December 1899) as floats, texts decoded from
// Windows-1251 into UTF-8 (CHAR padding kept), NULL as Null. Throws Failure for
// a type the program does not read (BLOB, arrays).
Value ReadField(const FbField& field, const unsigned char* message);

}  // namespace paytrans
