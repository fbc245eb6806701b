#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/value.h"

namespace paytrans {

// Where a renumbered value was read, for messages: the file, the field and
// the row (counted from 0; from 1 in messages).
struct ValuePlace {
  std::string_view file;
  std::string_view field;
  std::size_t row = 0;
};

// The offset the IDs of the target table `table` give: its highest ID
// (`highestId`, Null or absent for an empty table) when above zero, rounded
// to a whole number; 0 otherwise, so negative IDs never lower an offset. A
// highest ID above 4294967295, which a key wider than the exchange's 32-bit
// IDs may hold, throws Failure "<table> holds an ID above the 32 bits of the
// exchange's IDs: ..." naming it: no ID the run could give would lie above it.
std::uint32_t OffsetFromHighestId(std::string_view table, const std::optional<Value>& highestId);

// A header's new ID: its ID plus the offset. An empty or non-numeric ID
// throws Failure ("Invalid variant type conversion"). An ID that is not a
// whole number throws Failure "<file>: field <FIELD> in row <n> holds 1.5,
// which is not a whole number"; a new ID outside 0 to 4294967295 throws
// Failure "<file>: field <FIELD> in row <n> holds <value>, which would be
// <new> after renumbering, beyond the 32 bits of an ID (0 to 4294967295)".
std::uint32_t RenumberedHeaderId(const Value& id, std::uint32_t offset, const ValuePlace& place);

// A line's new ID or RECORDIND: the value plus the offset, as a whole
// number. An empty value stays empty; a text that is not a number throws
// Failure ("Invalid variant type conversion"); a value that is not a whole
// number, or whose new value leaves 0 to 4294967295, throws Failure as
// RenumberedHeaderId does.
Value ShiftedLineValue(const Value& value, std::uint32_t offset, const ValuePlace& place);

// The larger of two offsets, compared as unsigned 32-bit numbers.
inline std::uint32_t RaisedOffset(std::uint32_t offset, std::uint32_t candidate) {
  return offset < candidate ? candidate : offset;
}

}  // namespace paytrans
