#include "import/id_offsets.h"

namespace paytrans {

std::uint32_t OffsetFromHighestId(const std::optional<Value>& highestId) {
  if (!highestId || highestId->IsNull()) return 0;
  if (highestId->ToFloat() <= 0) return 0;
  return static_cast<std::uint32_t>(highestId->ToInteger());
}

std::uint32_t RenumberedHeaderId(const Value& id, std::uint32_t offset) {
  return static_cast<std::uint32_t>(Value(id.ToFloat() + static_cast<double>(offset)).ToInteger());
}

Value ShiftedLineValue(const Value& value, std::uint32_t offset) {
  if (value.IsNull()) return value;
  return Value(value.ToFloat() + static_cast<double>(offset));
}

}  // namespace paytrans
