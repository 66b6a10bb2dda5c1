// Fuzz target: the ELF image end over arbitrary bytes (no crash, no read
// outside the buffer, no hang on huge table counts).
#include <cstddef>
#include <cstdint>

#include "host/executable_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int64_t end = host::ElfImageEnd(data, size);
  if (end < -1) __builtin_trap();
  return 0;
}
