// CRC-16 (reflected polynomial 0xA001) two ways: eight bytes per step through
// eight derived tables (the same result as one table a byte at a time), and
// by folding 64 bytes per step with carry-less multiplies.
#include "engine/crc16.h"

#include <array>
#include <cstring>

#include "host/cpu_features.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__)
// Folding. A 16-byte lane loaded as it stands holds, bit j, the coefficient
// of x^(127 - j) of its bytes' polynomial (the first byte's lowest bit is
// the highest power). Moving a lane D bits on multiplies it by x^D, which
// modulo the polynomial P is done by its two halves times x^(D+64) and x^D
// mod P. A carry-less multiply of two such reflected values yields their
// product one power short, so the constants are x^(D+63) and x^(D-1) mod P.
// The folded lane is congruent to the data it stands for, so the CRC of its
// 16 bytes is the CRC of all of them.
constexpr uint32_t kPolynomial = 0x18005;  // x^16 + x^15 + x^2 + 1, unreflected

// x^n mod P, reflected into the top 16 bits of 64.
constexpr uint64_t ReflectedPowerMod(int n) {
  uint32_t r = 1;
  for (int i = 0; i < n; i++) {
    r <<= 1;
    if (r & 0x10000) r ^= kPolynomial;
  }
  uint64_t reflected = 0;
  for (int d = 0; d < 16; d++)
    if (r >> d & 1) reflected |= uint64_t{1} << (63 - d);
  return reflected;
}

// Lanes 64 bytes apart, then 16; low half, high half.
constexpr uint64_t kBy512Low = ReflectedPowerMod(575), kBy512High = ReflectedPowerMod(511);
constexpr uint64_t kBy128Low = ReflectedPowerMod(191), kBy128High = ReflectedPowerMod(127);

__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i lane, __m128i constants) {
  return _mm_xor_si128(_mm_clmulepi64_si128(lane, constants, 0x00), _mm_clmulepi64_si128(lane, constants, 0x11));
}

__attribute__((target("pclmul,sse2"))) inline __m128i Load(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
#endif

}  // namespace

uint16_t Crc16UpdateByTable(uint16_t crc, const uint8_t* bytes, size_t count) {
  for (; count >= 8; bytes += 8, count -= 8) {
    const unsigned low = (crc ^ bytes[0]) & 0xFF, high = ((crc >> 8) ^ bytes[1]) & 0xFF;
    crc = static_cast<uint16_t>(kCrc16[7][low] ^ kCrc16[6][high] ^ kCrc16[5][bytes[2]] ^ kCrc16[4][bytes[3]] ^
                                kCrc16[3][bytes[4]] ^ kCrc16[2][bytes[5]] ^ kCrc16[1][bytes[6]] ^
                                kCrc16[0][bytes[7]]);
  }
  for (size_t i = 0; i < count; i++) crc = static_cast<uint16_t>((crc >> 8) ^ kCrc16[0][(crc ^ bytes[i]) & 0xFF]);
  return crc;
}

#if defined(__x86_64__)
__attribute__((target("pclmul,sse2"))) uint16_t Crc16UpdateByClmul(uint16_t crc, const uint8_t* bytes,
                                                                    size_t count) {
  if (count < 64) return Crc16UpdateByTable(crc, bytes, count);
  // The register's start value is the same as its bits added to the first
  // two bytes.
  __m128i x0 = _mm_xor_si128(Load(bytes), _mm_cvtsi32_si128(crc));
  __m128i x1 = Load(bytes + 16), x2 = Load(bytes + 32), x3 = Load(bytes + 48);
  bytes += 64;
  count -= 64;
  const __m128i by512 = _mm_set_epi64x(static_cast<int64_t>(kBy512High), static_cast<int64_t>(kBy512Low));
  for (; count >= 64; bytes += 64, count -= 64) {
    x0 = _mm_xor_si128(Fold(x0, by512), Load(bytes));
    x1 = _mm_xor_si128(Fold(x1, by512), Load(bytes + 16));
    x2 = _mm_xor_si128(Fold(x2, by512), Load(bytes + 32));
    x3 = _mm_xor_si128(Fold(x3, by512), Load(bytes + 48));
  }
  const __m128i by128 = _mm_set_epi64x(static_cast<int64_t>(kBy128High), static_cast<int64_t>(kBy128Low));
  __m128i lane = _mm_xor_si128(Fold(x0, by128), x1);
  lane = _mm_xor_si128(Fold(lane, by128), x2);
  lane = _mm_xor_si128(Fold(lane, by128), x3);
  for (; count >= 16; bytes += 16, count -= 16) lane = _mm_xor_si128(Fold(lane, by128), Load(bytes));
  uint8_t folded[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(folded), lane);
  return Crc16UpdateByTable(Crc16UpdateByTable(0, folded, sizeof folded), bytes, count);
}
#else
uint16_t Crc16UpdateByClmul(uint16_t crc, const uint8_t* bytes, size_t count) {
  return Crc16UpdateByTable(crc, bytes, count);
}
#endif

uint16_t Crc16Update(uint16_t crc, const uint8_t* bytes, size_t count) {
  static const bool clmul = host::Cpu().clmul;
  return clmul ? Crc16UpdateByClmul(crc, bytes, count) : Crc16UpdateByTable(crc, bytes, count);
}
