// Memory requests that fail softly: a null pointer instead of an abort.
#include "textutil/soft_memory.h"

#include <cstdlib>

namespace textutil {

// A zero-size request still gets a distinct block, so success is never null.
void* TryGetMem(size_t size) { return std::malloc(size == 0 ? 1 : size); }

void ReleaseMem(void* pointer, size_t) { std::free(pointer); }

}  // namespace textutil
