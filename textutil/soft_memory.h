// Memory requests that report failure instead of ending the program.
#pragma once
#include <cstddef>

namespace textutil {

void* TryGetMem(size_t size);  // null when the block cannot be had
void ReleaseMem(void* pointer, size_t size);

// Releases a block when the pointer is set, and clears the pointer.
template <typename T>
void FreeMemAndClear(T*& pointer, size_t size) {
  if (pointer != nullptr) ReleaseMem(pointer, size);
  pointer = nullptr;
}

}  // namespace textutil
