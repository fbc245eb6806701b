#include "platform/file_block_memory.h"

#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace paytrans {

namespace {

// From this size on a block is mapped by itself: a huge page is 2 MB.
constexpr std::size_t kMappedBlock = std::size_t{4} << 20;

}  // namespace

void* AllocateFileBlock(std::size_t bytes) {
#if defined(__linux__)
  if (bytes >= kMappedBlock) {
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    ::madvise(block, bytes, MADV_HUGEPAGE);  // a hint: without huge pages the block still works
    return block;
  }
#endif
  return ::operator new(bytes);
}

void FreeFileBlock(void* block, std::size_t bytes) noexcept {
#if defined(__linux__)
  if (bytes >= kMappedBlock) {
    ::munmap(block, bytes);
    return;
  }
#endif
  ::operator delete(block, bytes);
}

}  // namespace paytrans
