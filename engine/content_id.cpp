// Table-driven CRC-32 register for content identifiers.
#include "engine/content_id.h"

#include <array>

namespace {

// Precomputes eight shift-and-xor steps for every byte value at compile time, so that an update
// costs one lookup per byte. The returned register can be passed back in to continue over further
// bytes.
constexpr std::array<uint32_t, 256> BuildCrc32Table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; i++) {
    uint32_t reg = i;
    for (int bit = 0; bit < 8; bit++) reg = (reg & 1) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
    table[i] = reg;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kCrc32Table = BuildCrc32Table();

}  // namespace

uint32_t ContentIdUpdate(uint32_t reg, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; i++) reg = (reg >> 8) ^ kCrc32Table[(reg ^ bytes[i]) & 0xFF];
  return reg;
}
