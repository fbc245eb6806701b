#pragma once

// SHA-256 (FIPS 180-4) over bytes in memory. Pure.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace paytrans {

using Sha256Digest = std::array<std::uint8_t, 32>;

// The SHA-256 digest of `bytes`.
Sha256Digest Sha256(std::string_view bytes);

// `digest` as 64 lower-case hexadecimal digits.
std::string HexText(const Sha256Digest& digest);

}  // namespace paytrans
