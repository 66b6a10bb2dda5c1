// Table-driven CRC-16 (reflected polynomial 0xA001).
#include "engine/crc16.h"

#include <array>

namespace {

constexpr std::array<uint16_t, 256> BuildCrc16Table() {
  std::array<uint16_t, 256> table{};
  for (unsigned i = 0; i < 256; i++) {
    unsigned reg = i;
    for (int bit = 0; bit < 8; bit++) reg = (reg & 1) ? (reg >> 1) ^ 0xA001u : reg >> 1;
    table[i] = static_cast<uint16_t>(reg);
  }
  return table;
}

constexpr std::array<uint16_t, 256> kCrc16Table = BuildCrc16Table();

}  // namespace

uint16_t Crc16Update(uint16_t crc, const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; i++) crc = static_cast<uint16_t>((crc >> 8) ^ kCrc16Table[(crc ^ bytes[i]) & 0xFF]);
  return crc;
}
