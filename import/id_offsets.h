#pragma once

#include <cstdint>
#include <optional>

#include "base/value.h"

namespace paytrans {

// The offset a target table's IDs give: its highest ID (`highestId`, Null or
// absent for an empty table) when above zero, rounded to a whole number and
// kept in 32 bits; 0 otherwise, so negative IDs never lower an offset.
std::uint32_t OffsetFromHighestId(const std::optional<Value>& highestId);

// A header's new ID: its ID plus the offset, rounded to the nearest whole
// number and kept in 32 bits. An empty or non-numeric ID throws Failure
// ("Invalid variant type conversion").
std::uint32_t RenumberedHeaderId(const Value& id, std::uint32_t offset);

// A line's new ID or RECORDIND: the value plus the offset, not rounded. An
// empty value stays empty; a text that is not a number throws Failure.
Value ShiftedLineValue(const Value& value, std::uint32_t offset);

// The larger of two offsets, compared as unsigned 32-bit numbers.
inline std::uint32_t RaisedOffset(std::uint32_t offset, std::uint32_t candidate) {
  return offset < candidate ? candidate : offset;
}

}  // namespace paytrans
