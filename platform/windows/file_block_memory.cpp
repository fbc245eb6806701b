#include "platform/file_block_memory.h"

#include <new>

namespace paytrans {

// Large pages on Windows need a privilege that users do not have: ordinary
// memory for every block.
void* AllocateFileBlock(std::size_t bytes) { return ::operator new(bytes); }

void FreeFileBlock(void* block, std::size_t bytes) noexcept { ::operator delete(block, bytes); }

}  // namespace paytrans
