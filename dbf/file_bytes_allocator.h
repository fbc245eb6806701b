#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace paytrans {

// Raw memory for whole files held in memory. Blocks of a few megabytes or
// more come straight from the system in huge pages where it offers them, so
// that a file of many megabytes costs a few page faults instead of one per
// 4 KB page; smaller blocks come from operator new. Throws std::bad_alloc.
void* AllocateFileBlock(std::size_t bytes);
void FreeFileBlock(void* block, std::size_t bytes) noexcept;

// The allocator of FileBytes: memory from AllocateFileBlock, and new
// elements left uninitialised, so that a large file read into memory is not
// first filled with zeros.
template <class T>
struct FileBytesAllocator {
  using value_type = T;

  FileBytesAllocator() = default;
  template <class U>
  FileBytesAllocator(const FileBytesAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(AllocateFileBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreeFileBlock(p, n * sizeof(T)); }

  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <class U>
  bool operator==(const FileBytesAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace paytrans
