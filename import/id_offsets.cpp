#include "import/id_offsets.h"

#include <cmath>
#include <string>

#include "base/failure.h"

namespace paytrans {

namespace {

constexpr const char* kWhere = PAYTRANS_TEXT("%1: field %2 in row %3 holds %4");
constexpr const char* kBeyond32Bits = PAYTRANS_TEXT("%1, beyond the 32 bits of an ID (0 to 4294967295)");
constexpr const char* kNotWhole = PAYTRANS_TEXT("%1, which is not a whole number");
constexpr const char* kRenumberedBeyond =
    PAYTRANS_TEXT("%1, which would be %2 after renumbering, beyond the 32 bits of an ID (0 to 4294967295)");

constexpr const char* kHighestIdBeyond = PAYTRANS_TEXT(
    "%1 holds an ID above the 32 bits of the exchange's IDs: its highest ID is %2, and paytrans numbers the "
    "documents it imports above the highest ID, from 1 to 4294967295. Nothing was imported. The rows of %1 with "
    "IDs above 4294967295 were not written by paytrans: have the database's administrator look into them (SELECT "
    "ID FROM %1 WHERE ID > 4294967295), then start paytrans again.");

constexpr std::int64_t kLargestId = 0xFFFFFFFF;

Message Where(const ValuePlace& place, const Value& value) {
  return Message::Of(kWhere, std::string(place.file), std::string(place.field), place.row + 1, value.ToText());
}

// The value as a whole number. A fraction is refused rather than rounded: a
// header rounds its ID while its lines would keep the fraction in RECORDIND,
// and the document would fall apart.
std::int64_t WholeNumber(const Value& value, const ValuePlace& place) {
  if (value.IsInteger()) return value.Integer();
  const double number = value.ToFloat();
  // Beyond 2^53 a double holds no fraction, and no such number fits an ID anyway.
  if (std::fabs(number) >= 9007199254740992.0) throw Failure(Message::Of(kBeyond32Bits, Where(place, value)));
  if (std::trunc(number) != number) throw Failure(Message::Of(kNotWhole, Where(place, value)));
  return static_cast<std::int64_t>(number);
}

// The renumbered value, refused when it leaves the 32 bits the run and the
// target keep an ID in: a wrapped ID would land below the target's IDs.
std::int64_t Renumbered(const Value& value, std::uint32_t offset, const ValuePlace& place) {
  const std::int64_t renumbered = WholeNumber(value, place) + offset;
  if (renumbered < 0 || renumbered > kLargestId)
    throw Failure(Message::Of(kRenumberedBeyond, Where(place, value), std::to_string(renumbered)));
  return renumbered;
}

}  // namespace

std::uint32_t OffsetFromHighestId(std::string_view table, const std::optional<Value>& highestId) {
  if (!highestId || highestId->IsNull()) return 0;
  if (highestId->ToFloat() <= 0) return 0;
  // Cut to 32 bits, such an ID would give the run IDs far below those in use.
  if (highestId->ToFloat() > static_cast<double>(kLargestId) || highestId->ToInteger() > kLargestId)
    throw Failure(Message::Of(kHighestIdBeyond, std::string(table), highestId->ToText()));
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
