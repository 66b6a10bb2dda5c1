// Fuzz target: 8.3 name checks and mask matching over arbitrary bytes; the
// input is split at its first NUL into a name and a mask.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/dos_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t split = input.find('\0');
  std::string name = input.substr(0, split);
  std::string mask = split == std::string::npos ? "*.*" : input.substr(split + 1);
  bool valid = host::IsDosName(name);
  bool matches = host::MatchesDosMask(name, mask);
  // Every valid name matches itself and "*.*".
  if (valid && (!host::MatchesDosMask(name, name) || !host::MatchesDosMask(name, "*.*"))) __builtin_trap();
  (void)matches;
  host::HasDriveLetter(mask);
  return 0;
}
