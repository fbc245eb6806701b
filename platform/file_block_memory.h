#pragma once

#include <cstddef>

namespace paytrans {

// Raw memory for whole files held in memory. Linux: blocks of a few
// megabytes or more come straight from the system in huge pages where it
// offers them, so that a file of many megabytes costs a few page faults
// instead of one per 4 KB page. Elsewhere, and for smaller blocks: operator
// new. Throws std::bad_alloc. A block is freed with the size it was asked
// for.
void* AllocateFileBlock(std::size_t bytes);
void FreeFileBlock(void* block, std::size_t bytes) noexcept;

}  // namespace paytrans
