#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "platform/file_block_memory.h"

namespace paytrans {

// The allocator of FileBytes: memory from AllocateFileBlock (huge pages for
// large files on Linux), and new elements left uninitialised, so that a
// large file read into memory is not first filled with zeros.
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
