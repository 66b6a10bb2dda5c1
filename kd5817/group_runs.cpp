// The vector forms follow the scalar group: three bytes are spread over four
// 6-bit values by shuffles and multiplies, and a value becomes its character
// by the alphabet's five ranges ("+", "-", digits, capitals, small letters),
// each an offset added where the value lies in it. Only encoding reads past
// its run, kEncodeReadAhead bytes at most; nothing writes past one.
#include "kd5817/group_runs.h"

#include "kd5817/xx_alphabet.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kd {
namespace {

// Converts runs of groups by handing the work down in steps: the AVX2 loops take 8 groups at a
// time, the SSSE3 loops 4, the scalar loops one. At the AVX2 level 13 groups are thus done as 8, 4
// and 1. Encoding passes each vector through SpreadGroups and ValuesToText; decoding goes back
// through TextToValues and JoinGroups and gives up at the first vector or group with a character
// outside the alphabet. The functions here keep no state between calls, and zero groups write
// nothing.
void EncodeScalar(const uint8_t* in, size_t groups, char* out) {
  for (; groups > 0; --groups, in += 3, out += 4) EncodeGroup(in, out);
}

// Tests all four characters before DecodeGroup, so that it is only given alphabet characters.
// Groups ahead of a bad one are already in `out` when this returns false.
bool DecodeScalar(const uint8_t* text, size_t groups, uint8_t* out) {
  for (; groups > 0; --groups, text += 4, out += 3) {
    if (!InAlphabet(text[0]) || !InAlphabet(text[1]) || !InAlphabet(text[2]) || !InAlphabet(text[3])) return false;
    DecodeGroup(text, out);
  }
  return true;
}

#if defined(__x86_64__)
// These let single functions use instructions the rest of the file is not built for. Such a
// function may run only after the level has been checked, as the dispatchers below do.
#define KD_SSSE3 __attribute__((target("ssse3")))
#define KD_AVX2 __attribute__((target("avx2")))

// 12 bytes in the low three quarters of a lane: each 32-bit lane of the
// result holds a group's four values, first value in the lowest byte.
KD_SSSE3 inline __m128i SpreadGroups(__m128i in) {
  in = _mm_shuffle_epi8(in, _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1));
  // The shuffle leaves each lane as bytes b1 b0 b2 b1, lowest first, so every 6-bit value lies
  // within one 16-bit half. A multiply's high half acts as a right shift: by 10 for the first
  // value, by 6 for the third.
  const __m128i high = _mm_mulhi_epu16(_mm_and_si128(in, _mm_set1_epi32(0x0FC0FC00)), _mm_set1_epi32(0x04000040));
  // Here the multiplies shift left, by 4 for the second value and by 8 for the fourth, into the
  // odd bytes that `high` leaves zero. Bytes 4D 61 6E give 19, 22, 5, 46.
  const __m128i low = _mm_mullo_epi16(_mm_and_si128(in, _mm_set1_epi32(0x003F03F0)), _mm_set1_epi32(0x01000010));
  return _mm_or_si128(high, low);
}

// Values 0..63 to characters: "+" is 43, and each range starts further on.
KD_SSSE3 inline __m128i ValuesToText(__m128i v) {
  // The steps add up, since a value passes every threshold below it: 12 becomes 55, 56, 58 and
  // then 65, "A"; 38 gets all four and ends at 97, "a".
  __m128i text = _mm_add_epi8(v, _mm_set1_epi8(43));
  // A true comparison is -1 in each byte, so subtracting the mask adds one.
  text = _mm_sub_epi8(text, _mm_cmpgt_epi8(v, _mm_setzero_si128()));                             // "-" 45
  text = _mm_add_epi8(text, _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(1)), _mm_set1_epi8(2)));  // "0" 48
  text = _mm_add_epi8(text, _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(11)), _mm_set1_epi8(7)));  // "A" 65
  return _mm_add_epi8(text, _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(37)), _mm_set1_epi8(6)));  // "a" 97
}

// The characters from `first` to `last`; bytes above 127 compare as negative.
KD_SSSE3 inline __m128i Within(__m128i c, char first, char last) {
  // There is only a signed "greater than", so both bounds are moved out by one to include `first`
  // and `last`.
  return _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8(static_cast<char>(first - 1))),
                       _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(last + 1)), c));
}

// Characters to values; `valid` gets the characters that are in the alphabet.
KD_SSSE3 inline __m128i TextToValues(__m128i c, __m128i& valid) {
  const __m128i plus = _mm_cmpeq_epi8(c, _mm_set1_epi8('+')), minus = _mm_cmpeq_epi8(c, _mm_set1_epi8('-'));
  const __m128i digit = Within(c, '0', '9'), upper = Within(c, 'A', 'Z'), lower = Within(c, 'a', 'z');
  valid = _mm_or_si128(_mm_or_si128(plus, minus), _mm_or_si128(digit, _mm_or_si128(upper, lower)));
  // The five masks never overlap, so OR picks a single offset per character: "z" is 122, less 59
  // gives 63. A character outside the alphabet keeps offset 0 and comes out unchanged, so the
  // result means nothing until `valid` is checked.
  __m128i offset = _mm_and_si128(plus, _mm_set1_epi8('+'));
  offset = _mm_or_si128(offset, _mm_and_si128(minus, _mm_set1_epi8('-' - 1)));
  offset = _mm_or_si128(offset, _mm_and_si128(digit, _mm_set1_epi8('0' - 2)));
  offset = _mm_or_si128(offset, _mm_and_si128(upper, _mm_set1_epi8('A' - 12)));
  offset = _mm_or_si128(offset, _mm_and_si128(lower, _mm_set1_epi8('a' - 38)));
  return _mm_sub_epi8(c, offset);
}

// Four values per 32-bit lane to their three bytes, packed into the low 12.
KD_SSSE3 inline __m128i JoinGroups(__m128i v) {
  // Joins neighbours as first * 64 + second, at most 4095, so the saturating add never saturates.
  // 19, 22, 5, 46 become 1238 and 366.
  const __m128i pairs = _mm_maddubs_epi16(v, _mm_set1_epi32(0x01400140));
  // Joins the pairs as first * 4096 + second: 1238 and 366 give 4D616E in hexadecimal. The shuffle
  // then puts the highest byte first, as the lane holds it last.
  const __m128i groups = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
  return _mm_shuffle_epi8(groups, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
}

// Writes exactly 12 bytes, as 8 and 4; a full 16-byte store would run 4 bytes past the end of the
// last groups.
KD_SSSE3 inline void Store12(uint8_t* out, __m128i bytes) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), bytes);
  const int last = _mm_cvtsi128_si32(_mm_srli_si128(bytes, 8));
  __builtin_memcpy(out + 8, &last, 4);
}

KD_SSSE3 void EncodeSsse3(const uint8_t* in, size_t groups, char* out) {
  for (; groups >= 4; groups -= 4, in += 12, out += 16) {
    // Loads 16 bytes but uses 12, so when this is the last vector of the run, 4 bytes past it are
    // read.
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), ValuesToText(SpreadGroups(bytes)));
  }
  EncodeScalar(in, groups, out);
}

KD_SSSE3 bool DecodeSsse3(const uint8_t* text, size_t groups, uint8_t* out) {
  for (; groups >= 4; groups -= 4, text += 16, out += 12) {
    __m128i valid;
    const __m128i values = TextToValues(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text)), valid);
    // One bit per character, all 16 needed. The test comes before the store, so a bad vector
    // writes nothing itself.
    if (_mm_movemask_epi8(valid) != 0xFFFF) return false;
    Store12(out, JoinGroups(values));
  }
  return DecodeScalar(text, groups, out);
}

// The 256-bit shuffle works within each 128-bit half, hence the same indices twice and 12 input
// bytes at the bottom of each half.
KD_AVX2 inline __m256i SpreadGroups(__m256i in) {
  in = _mm256_shuffle_epi8(in, _mm256_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1, 10, 11, 9, 10, 7, 8,
                                               6, 7, 4, 5, 3, 4, 1, 2, 0, 1));
  const __m256i high =
      _mm256_mulhi_epu16(_mm256_and_si256(in, _mm256_set1_epi32(0x0FC0FC00)), _mm256_set1_epi32(0x04000040));
  const __m256i low =
      _mm256_mullo_epi16(_mm256_and_si256(in, _mm256_set1_epi32(0x003F03F0)), _mm256_set1_epi32(0x01000010));
  return _mm256_or_si256(high, low);
}

KD_AVX2 inline __m256i ValuesToText(__m256i v) {
  __m256i text = _mm256_add_epi8(v, _mm256_set1_epi8(43));
  text = _mm256_sub_epi8(text, _mm256_cmpgt_epi8(v, _mm256_setzero_si256()));
  text = _mm256_add_epi8(text, _mm256_and_si256(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(1)), _mm256_set1_epi8(2)));
  text = _mm256_add_epi8(text, _mm256_and_si256(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(11)), _mm256_set1_epi8(7)));
  return _mm256_add_epi8(text, _mm256_and_si256(_mm256_cmpgt_epi8(v, _mm256_set1_epi8(37)), _mm256_set1_epi8(6)));
}

KD_AVX2 inline __m256i Within(__m256i c, char first, char last) {
  return _mm256_and_si256(_mm256_cmpgt_epi8(c, _mm256_set1_epi8(static_cast<char>(first - 1))),
                          _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(last + 1)), c));
}

KD_AVX2 inline __m256i TextToValues(__m256i c, __m256i& valid) {
  const __m256i plus = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('+')), minus = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('-'));
  const __m256i digit = Within(c, '0', '9'), upper = Within(c, 'A', 'Z'), lower = Within(c, 'a', 'z');
  valid = _mm256_or_si256(_mm256_or_si256(plus, minus), _mm256_or_si256(digit, _mm256_or_si256(upper, lower)));
  __m256i offset = _mm256_and_si256(plus, _mm256_set1_epi8('+'));
  offset = _mm256_or_si256(offset, _mm256_and_si256(minus, _mm256_set1_epi8('-' - 1)));
  offset = _mm256_or_si256(offset, _mm256_and_si256(digit, _mm256_set1_epi8('0' - 2)));
  offset = _mm256_or_si256(offset, _mm256_and_si256(upper, _mm256_set1_epi8('A' - 12)));
  offset = _mm256_or_si256(offset, _mm256_and_si256(lower, _mm256_set1_epi8('a' - 38)));
  return _mm256_sub_epi8(c, offset);
}

KD_AVX2 inline __m256i JoinGroups(__m256i v) {
  const __m256i pairs = _mm256_maddubs_epi16(v, _mm256_set1_epi32(0x01400140));
  const __m256i groups = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
  return _mm256_shuffle_epi8(groups, _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0,
                                                      6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
}

KD_AVX2 void EncodeAvx2(const uint8_t* in, size_t groups, char* out) {
  for (; groups >= 8; groups -= 8, in += 24, out += 32) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    // The second half starts at byte 12, not 16, to give each lane its own four groups. This load
    // ends at byte 28 of 24, again 4 bytes of read-ahead.
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12));
    const __m256i bytes = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), ValuesToText(SpreadGroups(bytes)));
  }
  EncodeSsse3(in, groups, out);
}

KD_AVX2 bool DecodeAvx2(const uint8_t* text, size_t groups, uint8_t* out) {
  for (; groups >= 8; groups -= 8, text += 32, out += 24) {
    __m256i valid;
    const __m256i values = TextToValues(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(text)), valid);
    if (static_cast<uint32_t>(_mm256_movemask_epi8(valid)) != 0xFFFFFFFFu) return false;
    const __m256i bytes = JoinGroups(values);
    Store12(out, _mm256_castsi256_si128(bytes));
    // JoinGroups leaves 12 bytes at the bottom of each half, with a gap between, so the halves are
    // stored separately.
    Store12(out + 12, _mm256_extracti128_si256(bytes, 1));
  }
  return DecodeSsse3(text, groups, out);
}
#endif

}  // namespace

// Does not check `level` against the processor. Any level without a vector form, and every level
// on other processors than x86-64, takes the scalar loop.
void EncodeGroupsAt(host::SimdLevel level, const uint8_t* in, size_t groups, char* out) {
#if defined(__x86_64__)
  if (level == host::SimdLevel::kAvx2) return EncodeAvx2(in, groups, out);
  if (level == host::SimdLevel::kSsse3) return EncodeSsse3(in, groups, out);
#endif
  (void)level;
  EncodeScalar(in, groups, out);
}

bool DecodeGroupsAt(host::SimdLevel level, const uint8_t* text, size_t groups, uint8_t* out) {
#if defined(__x86_64__)
  if (level == host::SimdLevel::kAvx2) return DecodeAvx2(text, groups, out);
  if (level == host::SimdLevel::kSsse3) return DecodeSsse3(text, groups, out);
#endif
  (void)level;
  return DecodeScalar(text, groups, out);
}

void EncodeGroups(const uint8_t* in, size_t groups, char* out) { EncodeGroupsAt(host::Cpu().simd, in, groups, out); }

bool DecodeGroups(const uint8_t* text, size_t groups, uint8_t* out) {
  return DecodeGroupsAt(host::Cpu().simd, text, groups, out);
}

}  // namespace kd
