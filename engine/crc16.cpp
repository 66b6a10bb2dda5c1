// Table-driven CRC-16 (reflected polynomial 0xA001), eight bytes per step
// through eight derived tables (same result as one table a byte at a time).
#include "engine/crc16.h"

#include <array>

namespace {

using Tables = std::array<std::array<uint16_t, 256>, 8>;

constexpr Tables BuildCrc16Tables() {
  Tables t{};
  for (unsigned i = 0; i < 256; i++) {
    unsigned reg = i;
    for (int bit = 0; bit < 8; bit++) reg = (reg & 1) ? (reg >> 1) ^ 0xA001u : reg >> 1;
    t[0][i] = static_cast<uint16_t>(reg);
  }
  // t[k][i]: the register after byte i followed by k zero bytes.
  for (int k = 1; k < 8; k++)
    for (unsigned i = 0; i < 256; i++)
      t[k][i] = static_cast<uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
  return t;
}

constexpr Tables kCrc16 = BuildCrc16Tables();

}  // namespace

uint16_t Crc16Update(uint16_t crc, const uint8_t* bytes, size_t count) {
  for (; count >= 8; bytes += 8, count -= 8) {
    const unsigned low = (crc ^ bytes[0]) & 0xFF, high = ((crc >> 8) ^ bytes[1]) & 0xFF;
    crc = static_cast<uint16_t>(kCrc16[7][low] ^ kCrc16[6][high] ^ kCrc16[5][bytes[2]] ^ kCrc16[4][bytes[3]] ^
                                kCrc16[3][bytes[4]] ^ kCrc16[2][bytes[5]] ^ kCrc16[1][bytes[6]] ^
                                kCrc16[0][bytes[7]]);
  }
  for (size_t i = 0; i < count; i++) crc = static_cast<uint16_t>((crc >> 8) ^ kCrc16[0][(crc ^ bytes[i]) & 0xFF]);
  return crc;
}
