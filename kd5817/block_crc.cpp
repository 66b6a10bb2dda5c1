// BlockCrc by eight-byte slices, or by folding 64 bytes per step with
// carry-less multiplies. Shifting a byte into the low end without
// augmentation leaves the register at M(x) mod P, which is the augmented
// (XMODEM) register over all but the last two bytes XOR-ed with those two
// bytes; the augmented form is the one that slices and folds well.
#include "kd5817/block_crc.h"

#include <array>

#include "host/cpu_features.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__)
// Folding. A 16-byte lane with its bytes reversed holds, bit j, the
// coefficient of x^j of its bytes' polynomial (the first byte's top bit is
// the highest power). Moving a lane D bits on multiplies it by x^D, which
// modulo P is done by its high half times x^(D+64) mod P and its low half
// times x^D mod P. The folded lane is congruent to the data it stands for,
// so the augmented register over its 16 bytes is that over all of them.
constexpr uint16_t PowerMod(int n) {
  uint32_t r = 1;
  for (int i = 0; i < n; i++) {
    r <<= 1;
    if (r & 0x10000) r ^= 0x10000u | kPolynomial;
  }
  return static_cast<uint16_t>(r);
}

// Lanes 64 bytes apart, then 16; high half, low half.
constexpr uint16_t kBy512High = PowerMod(576), kBy512Low = PowerMod(512);
constexpr uint16_t kBy128High = PowerMod(192), kBy128Low = PowerMod(128);

__attribute__((target("pclmul,ssse3"))) inline __m128i Fold(__m128i lane, __m128i constants) {
  return _mm_xor_si128(_mm_clmulepi64_si128(lane, constants, 0x00), _mm_clmulepi64_si128(lane, constants, 0x11));
}

__attribute__((target("pclmul,ssse3"))) inline __m128i Load(const uint8_t* p) {
  const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), reverse);
}

__attribute__((target("pclmul,ssse3"))) uint16_t AugmentedCrcByClmul(const uint8_t* p, size_t n) {
  if (n < 64) return AugmentedCrc(0, p, n);
  __m128i x0 = Load(p), x1 = Load(p + 16), x2 = Load(p + 32), x3 = Load(p + 48);
  p += 64;
  n -= 64;
  const __m128i by512 = _mm_set_epi64x(kBy512High, kBy512Low);
  for (; n >= 64; p += 64, n -= 64) {
    x0 = _mm_xor_si128(Fold(x0, by512), Load(p));
    x1 = _mm_xor_si128(Fold(x1, by512), Load(p + 16));
    x2 = _mm_xor_si128(Fold(x2, by512), Load(p + 32));
    x3 = _mm_xor_si128(Fold(x3, by512), Load(p + 48));
  }
  const __m128i by128 = _mm_set_epi64x(kBy128High, kBy128Low);
  __m128i lane = _mm_xor_si128(Fold(x0, by128), x1);
  lane = _mm_xor_si128(Fold(lane, by128), x2);
  lane = _mm_xor_si128(Fold(lane, by128), x3);
  for (; n >= 16; p += 16, n -= 16) lane = _mm_xor_si128(Fold(lane, by128), Load(p));
  // Back in the bytes' own order (the reversal is its own inverse).
  const __m128i reverse = _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  uint8_t folded[16];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(folded), _mm_shuffle_epi8(lane, reverse));
  return AugmentedCrc(AugmentedCrc(0, folded, sizeof folded), p, n);
}
#endif

using Augmented = uint16_t (*)(const uint8_t*, size_t);

uint16_t AugmentedCrcByTable(const uint8_t* p, size_t n) { return AugmentedCrc(0, p, n); }

uint16_t BlockCrcBy(Augmented augmented, const uint8_t* data, size_t count) {
  if (count < 2) return count == 1 ? data[0] : 0;
  return static_cast<uint16_t>(augmented(data, count - 2) ^ ((data[count - 2] << 8) | data[count - 1]));
}

}  // namespace

uint16_t BlockCrcByTable(const uint8_t* data, size_t count) { return BlockCrcBy(AugmentedCrcByTable, data, count); }

#if defined(__x86_64__)
uint16_t BlockCrcByClmul(const uint8_t* data, size_t count) { return BlockCrcBy(AugmentedCrcByClmul, data, count); }
#else
uint16_t BlockCrcByClmul(const uint8_t* data, size_t count) { return BlockCrcByTable(data, count); }
#endif

uint16_t BlockCrc(const uint8_t* data, size_t count) {
  static const bool clmul = host::Cpu().clmul;
  return clmul ? BlockCrcByClmul(data, count) : BlockCrcByTable(data, count);
}

}  // namespace kd
