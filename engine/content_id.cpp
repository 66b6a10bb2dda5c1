// Table-driven CRC-32 register for content identifiers, eight bytes a step.
#include "engine/content_id.h"

#include <array>

namespace {

constexpr size_t kSlices = 8;
using Crc32Tables = std::array<std::array<uint32_t, 256>, kSlices>;

// Table 0 is the byte-at-a-time table; table k advances a byte's effect by
// k more zero bytes, so eight bytes are taken in one step.
constexpr Crc32Tables BuildCrc32Tables() {
  Crc32Tables tables{};
  for (uint32_t i = 0; i < 256; i++) {
    uint32_t reg = i;
    for (int bit = 0; bit < 8; bit++) reg = (reg & 1) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
    tables[0][i] = reg;
  }
  for (size_t k = 1; k < kSlices; k++)
    for (uint32_t i = 0; i < 256; i++)
      tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
  return tables;
}

constexpr Crc32Tables kCrc32 = BuildCrc32Tables();

}  // namespace

uint32_t ContentIdUpdate(uint32_t reg, const uint8_t* bytes, size_t count) {
  // Eight bytes a step, read little-endian byte by byte whatever the host.
  for (; count >= kSlices; count -= kSlices, bytes += kSlices) {
    const uint32_t low = reg ^ (uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                uint32_t(bytes[3]) << 24);
    reg = kCrc32[7][low & 0xFF] ^ kCrc32[6][(low >> 8) & 0xFF] ^ kCrc32[5][(low >> 16) & 0xFF] ^
          kCrc32[4][low >> 24] ^ kCrc32[3][bytes[4]] ^ kCrc32[2][bytes[5]] ^ kCrc32[1][bytes[6]] ^
          kCrc32[0][bytes[7]];
  }
  for (size_t i = 0; i < count; i++) reg = (reg >> 8) ^ kCrc32[0][(reg ^ bytes[i]) & 0xFF];
  return reg;
}
