#include "import/id_offsets.h"

#include <cmath>
#include <string>

#include "base/failure.h"

namespace paytrans {

namespace {

constexpr std::int64_t kLargestId = 0xFFFFFFFF;

std::string Where(const ValuePlace& place, const Value& value) {
  return std::string(place.file) + ": field " + std::string(place.field) + " in row " + std::to_string(place.row + 1) +
         " holds " + value.ToText();
}

// The value as a whole number. A fraction is refused rather than rounded: a
// header rounds its ID while its lines would keep the fraction in RECORDIND,
// and the document would fall apart.
std::int64_t WholeNumber(const Value& value, const ValuePlace& place) {
  if (value.IsInteger()) return value.Integer();
  const double number = value.ToFloat();
  // Beyond 2^53 a double holds no fraction, and no such number fits an ID anyway.
  if (std::fabs(number) >= 9007199254740992.0)
    throw Failure(Where(place, value) + ", beyond the 32 bits of an ID (0 to 4294967295)");
  if (std::trunc(number) != number) throw Failure(Where(place, value) + ", which is not a whole number");
  return static_cast<std::int64_t>(number);
}

// The renumbered value, refused when it leaves the 32 bits the run and the
// target keep an ID in: a wrapped ID would land below the target's IDs.
std::int64_t Renumbered(const Value& value, std::uint32_t offset, const ValuePlace& place) {
  const std::int64_t renumbered = WholeNumber(value, place) + offset;
  if (renumbered < 0 || renumbered > kLargestId)
    throw Failure(Where(place, value) + ", which would be " + std::to_string(renumbered) +
                  " after renumbering, beyond the 32 bits of an ID (0 to 4294967295)");
  return renumbered;
}

}  // namespace

std::uint32_t OffsetFromHighestId(const std::optional<Value>& highestId) {
  if (!highestId || highestId->IsNull()) return 0;
  if (highestId->ToFloat() <= 0) return 0;
  return static_cast<std::uint32_t>(highestId->ToInteger());
}

std::uint32_t RenumberedHeaderId(const Value& id, std::uint32_t offset, const ValuePlace& place) {
  return static_cast<std::uint32_t>(Renumbered(id, offset, place));
}

Value ShiftedLineValue(const Value& value, std::uint32_t offset, const ValuePlace& place) {
  if (value.IsNull()) return value;
  return Value(Renumbered(value, offset, place));
}

}  // namespace paytrans
