/*
 * Moves values between Value and the raw message buffers exchanged with the Firebird client.
 * DescribeFields turns metadata into one FbField per column or parameter, and WriteField and
 * ReadField rely on the offsets it records, so a buffer must be laid out by that same metadata.
 * Writing sets the null flag first, then takes either the text path, which encodes to
 * Windows-1251, or the number path, which scales, rounds and checks the range before storing
 * bytes. Reading chooses by the same type codes in reverse. No state is kept between calls.
 */
#include "firebird/fb_field.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include "base/code_page.h"
#include "base/failure.h"
#include "firebird/fb_date_time.h"

namespace paytrans {

namespace {

// The engine's own words for a value that does not fit, kept as it gives them.
constexpr const char* kArithmetic = "arithmetic exception, numeric overflow, or string truncation";

constexpr const char* kAtParameter = PAYTRANS_TEXT("%1 (parameter %2)");
constexpr const char* kAtParameterColumn = PAYTRANS_TEXT("%1 (parameter %2, column %3)");
// The form without a position serves as the bare reason inside a FieldFailure; the two below it
// are the full messages, without and with a column name.
constexpr const char* kNotWindows1251 =
    PAYTRANS_TEXT("The text \"%1\" has characters that Windows-1251 cannot represent");
constexpr const char* kNotWindows1251At =
    PAYTRANS_TEXT("The text \"%1\" (parameter %2) has characters that Windows-1251 cannot represent");
constexpr const char* kNotWindows1251AtColumn =
    PAYTRANS_TEXT("The text \"%1\" (parameter %2, column %3) has characters that Windows-1251 cannot represent");
constexpr const char* kCannotFill = PAYTRANS_TEXT("Parameter %1 has type %2, which paytrans cannot fill");
constexpr const char* kCannotFillColumn =
    PAYTRANS_TEXT("Parameter %1 (column %2) has type %3, which paytrans cannot fill");
constexpr const char* kCannotRead = PAYTRANS_TEXT("Column %1 has type %2, which paytrans cannot read");
constexpr const char* kCannotReadColumn = PAYTRANS_TEXT("Column %1 (%2) has type %3, which paytrans cannot read");
// Given to AtField as the reason, which adds the parameter's position and column.
constexpr const char* kDateRange = "value exceeds the range for valid dates";

// The failure of `reason` at the field, named after it.
FieldFailure AtField(const FbField& field, const Message& reason) {
  // The failure carries both the full sentence and the bare reason, so a catcher can word the
  // place in its own way.
  Message where = field.name.empty() ? Message::Of(kAtParameter, reason, field.position)
                                     : Message::Of(kAtParameterColumn, reason, field.position, field.name);
  return FieldFailure(std::move(where), reason, field.position);
}

[[noreturn]] void ThrowOutOfRange(const FbField& field) {
  throw AtField(field, std::string(kArithmetic) + " -numeric value is out of range");
}

// Names types for the "cannot fill" and "cannot read" messages. The codes compared here have their
// nullable bit already cleared by DescribeFields.
std::string TypeName(const FbField& field) {
  switch (field.type) {
    case SQL_BLOB:
      return "BLOB";
    case SQL_ARRAY:
      return "ARRAY";
    case SQL_QUAD:
      return "QUAD";
    default:
      return "SQL type " + std::to_string(field.type);
  }
}

// Copies bytes because the message is an untyped buffer. T decides how many bytes are written, so
// it must have exactly the width of the column's storage; a wider type would run into the
// neighbouring field.
template <typename T>
void Put(unsigned char* message, unsigned offset, T value) {
  std::memcpy(message + offset, &value, sizeof value);
}

template <typename T>
T Get(const unsigned char* message, unsigned offset) {
  T value;
  std::memcpy(&value, message + offset, sizeof value);
  return value;
}

// Indexed by the number of decimals, 0 to 18. 10^18 is the largest power of ten that a signed
// 64-bit integer holds, so callers check the index before using it.
constexpr std::int64_t kPowersOfTen[] = {1,
                                         10,
                                         100,
                                         1000,
                                         10000,
                                         100000,
                                         1000000,
                                         10000000,
                                         100000000,
                                         1000000000,
                                         10000000000,
                                         100000000000,
                                         1000000000000,
                                         10000000000000,
                                         100000000000000,
                                         1000000000000000,
                                         10000000000000000,
                                         100000000000000000,
                                         1000000000000000000};

// `v` times 10^decimals, rounded to a whole number: halves to even for a
// whole-number column (decimals 0), as a desktop dataset rounds a float into
// an integer; halves away from zero for a column with decimals, as the engine
// rounds an amount into NUMERIC and DECIMAL. The rounding works on the
// shortest decimal text of `v`, so 0.125 at two decimals is 12.5 -> 13 and
// 10.245 is 1024.5 -> 1025, not whatever the binary product happens to be.
std::optional<std::int64_t> ScaledInteger(double v, int decimals) {
  if (!std::isfinite(v)) return std::nullopt;
  char buffer[40];
  // Without a precision, to_chars gives the shortest text that reads back as the same double, at
  // most 17 digits, so the buffer is ample. The sign is left out here and put back at the end.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::scientific);
  if (ec != std::errc()) return std::nullopt;
  const std::string_view text(buffer, end - buffer);
  const auto e = text.find('e');
  std::string digits(1, text[0]);
  // A single-digit text such as "5e+00" has no point, and its 'e' is at index 1; otherwise the
  // digits after the point run from index 2 up to the 'e'.
  if (e > 1) digits.append(text.substr(2, e - 2));
  std::string_view exponentText = text.substr(e + 1);
  // from_chars accepts a minus sign but not a plus.
  if (exponentText.front() == '+') exponentText.remove_prefix(1);
  int exponent = 0;
  std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

  const int size = static_cast<int>(digits.size());
  // For 1234.5 at two decimals the text is 1.2345e+03: digits 12345, exponent 3, shift 3 - 4 + 2 =
  // 1, giving 123450. For 0.125 the shift is -1, so only the digits 12 are kept and the 5 decides
  // the rounding.
  const int shift = exponent - (size - 1) + decimals;  // digits * 10^shift
  const int kept = shift >= 0 ? size : std::max(0, size + shift);
  // 2^63 is one more than the largest positive result but exactly the size of the smallest
  // negative one, so it is let through until the sign is known. Checking after each digit keeps
  // the 128-bit product from overflowing and ends the loops early for huge exponents.
  constexpr unsigned __int128 kLimit = static_cast<unsigned __int128>(1) << 63;
  unsigned __int128 whole = 0;
  for (int i = 0; i < kept; ++i) {
    whole = whole * 10 + (digits[i] - '0');
    if (whole > kLimit) return std::nullopt;
  }
  for (int i = 0; i < shift; ++i) {
    whole *= 10;
    if (whole > kLimit) return std::nullopt;
  }
  const int firstDropped = size + shift;
  // A negative firstDropped means the value is below a tenth of a unit, as 0.0004 at two decimals
  // is (0.04 units), so it rounds to zero with no digit to look at.
  if (shift < 0 && firstDropped >= 0) {
    const char d = digits[firstDropped];
    const bool restNonZero = digits.find_first_not_of('0', firstDropped + 1) != std::string::npos;
    // Matters only when the first dropped digit is 5. With no decimals, 2.5 stays 2 and 3.5
    // becomes 4, but 2.51 becomes 3 because a non-zero digit follows the 5.
    const bool halfUp = decimals > 0 || restNonZero || (whole & 1);
    if (d > '5' || (d == '5' && halfUp)) ++whole;
  }
  if (v < 0) {
    if (whole > kLimit) return std::nullopt;
    // Negated in 128 bits, since 2^63 has no positive 64-bit counterpart.
    return static_cast<std::int64_t>(-static_cast<__int128>(whole));
  }
  if (whole >= kLimit) return std::nullopt;
  return static_cast<std::int64_t>(whole);
}

// A text bound for a number or date column must read as a number.
Value NumberFromText(const std::string& text) {
  // Whole numbers are tried first so that long ones keep every digit, which a double could not
  // hold beyond 2^53. A partial match, such as the 12 in "12.5", is not accepted and falls to the
  // parsers below.
  std::int64_t whole = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) return Value(whole);
  if (const auto exact = ParseDecimal(text); exact && HoldsMoreThanADouble(*exact)) return Value(*exact);
  if (auto number = ParseNumber(text)) return Value(*number);
  throw InvalidVariantConversion();
}

// Gives the integer the engine stores for a column whose scale is minus its number of decimals: 12
// at scale -2 becomes 1200. Integers are multiplied exactly with an overflow check; decimals and
// floats are rounded by the same rule as each other, away from zero with decimals and to even
// without.
std::int64_t ScaledValue(const FbField& field, const Value& number) {
  const int decimals = -field.scale;
  if (decimals < 0 || decimals > 18) ThrowOutOfRange(field);
  if (number.IsInteger()) {
    std::int64_t scaled = 0;
    if (__builtin_mul_overflow(number.Integer(), kPowersOfTen[decimals], &scaled)) ThrowOutOfRange(field);
    return scaled;
  }
  const auto scaled = number.IsDecimal()
                          ? ScaledUnits(number.DecimalNumber(), decimals,
                                        decimals > 0 ? HalfRounding::kAwayFromZero : HalfRounding::kToEven)
                          : ScaledInteger(number.ToFloat(), decimals);
  if (!scaled) ThrowOutOfRange(field);
  return *scaled;
}

template <typename T>
void PutInteger(const FbField& field, const Value& number, unsigned char* message) {
  const std::int64_t v = ScaledValue(field, number);
  // The limit applies to the scaled value: 400 at scale -2 is 40000, which does not fit a 16-bit
  // column although 400 does.
  if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) ThrowOutOfRange(field);
  Put(message, field.offset, static_cast<T>(v));
}

// Serves date, time and timestamp columns alike, so even a time column refuses a number outside
// the date range. 1.25 gives day 15019 and 216000000 units; a date column stores just the first, a
// time column just the second.
FbDateTime DateTimeValue(const FbField& field, const Value& number) {
  const auto moment = FbDateTimeFromDays(number.ToFloat());
  if (!moment) throw AtField(field, kDateRange);
  return *moment;
}

void PutNumber(const FbField& field, const Value& number, unsigned char* message) {
  switch (field.type) {
    case SQL_SHORT:
      return PutInteger<std::int16_t>(field, number, message);
    case SQL_LONG:
      return PutInteger<std::int32_t>(field, number, message);
    case SQL_INT64:
      return PutInteger<std::int64_t>(field, number, message);
    case SQL_FLOAT:
      return Put(message, field.offset, static_cast<float>(number.ToFloat()));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      return Put(message, field.offset, number.ToFloat());
    case SQL_TYPE_DATE:
      return Put(message, field.offset, DateTimeValue(field, number).date);
    case SQL_TYPE_TIME:
      return Put(message, field.offset, DateTimeValue(field, number).time);
    case SQL_TIMESTAMP: {
      const FbDateTime moment = DateTimeValue(field, number);
      Put(message, field.offset, moment.date);
      // A timestamp is two adjacent 4-byte parts, the date and then the time of day.
      return Put(message, field.offset + sizeof moment.date, moment.time);
    }
    case SQL_BOOLEAN:
      return Put(message, field.offset, static_cast<unsigned char>(number.ToFloat() != 0 ? 1 : 0));
  }
  throw FieldFailure(field.name.empty() ? Message::Of(kCannotFill, field.position, TypeName(field))
                                        : Message::Of(kCannotFillColumn, field.position, field.name, TypeName(field)),
                     Message::Of(kCannotFill, field.position, TypeName(field)), field.position);
}

std::string EncodedText(const FbField& field, const Value& value) {
  if (!value.IsText()) return value.ToText();  // decimal digits are the same in every code page
  // A character without a Windows-1251 code fails the whole value instead of being replaced.
  auto bytes = EncodeFromUtf8(value.Text(), CodePage::kWindows1251);
  if (!bytes)
    throw FieldFailure(field.name.empty()
                           ? Message::Of(kNotWindows1251At, value.Text(), field.position)
                           : Message::Of(kNotWindows1251AtColumn, value.Text(), field.position, field.name),
                       Message::Of(kNotWindows1251, value.Text()), field.position);
  return std::move(*bytes);
}

void PutText(const FbField& field, const Value& value, unsigned char* message) {
  const std::string bytes = EncodedText(field, value);
  // Both sizes are in bytes of the encoded text, not of the UTF-8 original, so this check must
  // follow the encoding. It also guards the copies below and keeps the padding length from
  // wrapping below zero.
  if (bytes.size() > field.length)
    throw AtField(field, std::string(kArithmetic) + " -string right truncation -expected length " +
                             std::to_string(field.length) + ", actual " + std::to_string(bytes.size()));
  if (field.type == SQL_VARYING) {
    // A varying text starts with its 2-byte length, which field.length does not count. Bytes after
    // the text need no padding, since readers go by that length.
    Put(message, field.offset, static_cast<std::uint16_t>(bytes.size()));
    std::memcpy(message + field.offset + sizeof(std::uint16_t), bytes.data(), bytes.size());
    return;
  }
  std::memcpy(message + field.offset, bytes.data(), bytes.size());
  // Binary strings pad with zero bytes, all others with blanks, as the engine does.
  const char pad = field.charSet == 1 ? '\0' : ' ';
  std::memset(message + field.offset + bytes.size(), pad, field.length - bytes.size());
}

// Without a scale the value stays an exact integer; with decimals it becomes a double. Powers up
// to 10^18 are exact as doubles, so dividing 1234 by 100 rounds once and gives the double nearest
// to 12.34.
Value ReadScaled(const FbField& field, std::int64_t v) {
  if (field.scale == 0) return Value(v);
  if (field.scale < 0 && field.scale >= -18)
    return Value(static_cast<double>(v) / static_cast<double>(kPowersOfTen[-field.scale]));
  return Value(static_cast<double>(v) * std::pow(10.0, -field.scale));
}

Value ReadText(const char* data, std::size_t size) {
  return Value(DecodeToUtf8(std::string_view(data, size), CodePage::kWindows1251));
}

}  // namespace

std::vector<FbField> DescribeFields(Firebird::IMessageMetadata* metadata, Firebird::ThrowStatusWrapper* status) {
  const unsigned count = metadata->getCount(status);
  std::vector<FbField> fields(count);
  for (unsigned i = 0; i < count; ++i) {
    FbField& field = fields[i];
    // The lowest bit of the type code tells only whether the field is nullable; cleared, it lets
    // each type match a single SQL_ constant.
    field.type = metadata->getType(status, i) & ~1u;
    field.subType = metadata->getSubType(status, i);
    field.scale = metadata->getScale(status, i);
    field.length = metadata->getLength(status, i);
    field.charSet = metadata->getCharSet(status, i);
    field.offset = metadata->getOffset(status, i);
    field.nullOffset = metadata->getNullOffset(status, i);
    // Positions count from 1, as they appear in messages.
    field.position = i + 1;
    // Output columns go by their alias; parameters have neither name.
    const char* alias = metadata->getAlias(status, i);
    const char* name = alias && *alias ? alias : metadata->getField(status, i);
    // A std::string cannot be made from a null pointer; the name then stays empty, and messages
    // use the forms without a column.
    if (name) field.name = name;
  }
  return fields;
}

void WriteField(const FbField& field, const Value& value, unsigned char* message) {
  const bool isNull = value.IsNull();
  // The explicit type matters: the conditional is an int, and four bytes would be written over a
  // 2-byte flag.
  Put<std::int16_t>(message, field.nullOffset, isNull ? -1 : 0);
  if (isNull || field.type == SQL_NULL) return;
  // Text columns take any value, numbers being written out as digits. For the other types a text
  // must first read as a number.
  if (field.type == SQL_TEXT || field.type == SQL_VARYING) return PutText(field, value, message);
  try {
    PutNumber(field, value.IsText() ? NumberFromText(value.Text()) : value, message);
  } catch (const FieldFailure&) {
    // Already carries its position and column, so it must not be wrapped again below.
    throw;
  } catch (const Failure& conversion) {
    // A value that is no number keeps its message as it is; the position goes with it.
    throw FieldFailure(conversion.Text(), conversion.Text(), field.position, conversion.Kind());
  }
}

Value ReadField(const FbField& field, const unsigned char* message) {
  // Checked before the data, which means nothing when the flag is set. Any non-zero flag counts as
  // null.
  if (Get<std::int16_t>(message, field.nullOffset) != 0) return Value::Null();
  const unsigned offset = field.offset;
  switch (field.type) {
    case SQL_SHORT:
      return ReadScaled(field, Get<std::int16_t>(message, offset));
    case SQL_LONG:
      return ReadScaled(field, Get<std::int32_t>(message, offset));
    case SQL_INT64:
      return ReadScaled(field, Get<std::int64_t>(message, offset));
    case SQL_FLOAT:
      return Value(static_cast<double>(Get<float>(message, offset)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      return Value(Get<double>(message, offset));
    case SQL_TYPE_DATE:
      // A date has no time of day, so the result is a whole number of days.
      return Value(DaysFromFbDateTime({Get<std::int32_t>(message, offset), 0}));
    case SQL_TYPE_TIME:
      // A time alone is a fraction of a day: 216000000 units give 0.25, or 06:00.
      return Value(static_cast<double>(Get<std::uint32_t>(message, offset)) / kFbTimeUnitsPerDay);
    case SQL_TIMESTAMP:
      return Value(DaysFromFbDateTime(
          {Get<std::int32_t>(message, offset), Get<std::uint32_t>(message, offset + sizeof(std::int32_t))}));
    case SQL_TEXT:
      // Takes the full width, so the padding of a fixed-length column comes back with the text:
      // "abc" in five bytes is read with two trailing blanks.
      return ReadText(reinterpret_cast<const char*>(message + offset), field.length);
    case SQL_VARYING:
      return ReadText(reinterpret_cast<const char*>(message + offset + sizeof(std::uint16_t)),
                      Get<std::uint16_t>(message, offset));
    case SQL_BOOLEAN:
      // Booleans come back as the integers 0 and 1.
      return Value(static_cast<std::int64_t>(message[offset] != 0));
    case SQL_NULL:
      return Value::Null();
  }
  throw Failure(field.name.empty() ? Message::Of(kCannotRead, field.position, TypeName(field))
                                   : Message::Of(kCannotReadColumn, field.position, field.name, TypeName(field)));
}

}  // namespace paytrans
