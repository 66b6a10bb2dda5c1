// BlockCrc by eight-byte slices. Shifting a byte into the low end without
// augmentation leaves the register at M(x) mod P, which is the augmented
// (XMODEM) register over all but the last two bytes XOR-ed with those two
// bytes; the augmented form is the one that slices well.
#include "encoder/block_crc.h"

#include <array>

namespace kd {
namespace {

constexpr uint16_t kPolynomial = 0x1021;
constexpr int kSlices = 8;

using SliceTables = std::array<std::array<uint16_t, 256>, kSlices>;

constexpr SliceTables BuildTables() {
  SliceTables t{};
  for (unsigned i = 0; i < 256; ++i) {
    unsigned r = i << 8;
    for (int bit = 0; bit < 8; ++bit) r = (r & 0x8000) ? ((r << 1) ^ kPolynomial) : (r << 1);
    t[0][i] = static_cast<uint16_t>(r);
  }
  // t[k][i]: byte i followed by k zero bytes.
  for (int k = 1; k < kSlices; ++k)
    for (unsigned i = 0; i < 256; ++i)
      t[k][i] = static_cast<uint16_t>((t[k - 1][i] << 8) ^ t[0][(t[k - 1][i] >> 8) & 0xFF]);
  return t;
}

constexpr SliceTables kTables = BuildTables();

// The augmented CRC-16/XMODEM register, start value `crc`.
uint16_t AugmentedCrc(uint16_t crc, const uint8_t* p, size_t n) {
  const auto& t = kTables;
  while (n >= kSlices) {
    unsigned a = p[0] ^ (crc >> 8), b = p[1] ^ (crc & 0xFF);
    crc = static_cast<uint16_t>(t[7][a] ^ t[6][b] ^ t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^
                                t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]]);
    p += kSlices;
    n -= kSlices;
  }
  while (n--) crc = static_cast<uint16_t>((crc << 8) ^ t[0][((crc >> 8) ^ *p++) & 0xFF]);
  return crc;
}

}  // namespace

uint16_t BlockCrc(const uint8_t* data, size_t count) {
  if (count < 2) return count == 1 ? data[0] : 0;
  uint16_t crc = AugmentedCrc(0, data, count - 2);
  return static_cast<uint16_t>(crc ^ ((data[count - 2] << 8) | data[count - 1]));
}

}  // namespace kd
