// The 64-character alphabet of the encoded text and the tables that turn
// 3 bytes into 4 characters and characters back into 6-bit values.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kd {

inline constexpr std::string_view kAlphabet =
    "+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Value of each byte in the alphabet, or kNotInAlphabet.
inline constexpr uint8_t kNotInAlphabet = 0xFF;
extern const std::array<uint8_t, 256> kAlphabetValue;
// The same with 0 for every character outside the alphabet, as a group reads them.
extern const std::array<uint8_t, 256> kGroupValue;

inline bool InAlphabet(uint8_t ch) { return kAlphabetValue[ch] != kNotInAlphabet; }

// Writes the 4 characters for the 3 bytes at `in`.
inline void EncodeGroup(const uint8_t* in, char* out) {
  out[0] = kAlphabet[in[0] >> 2];
  out[1] = kAlphabet[((in[0] & 3) << 4) | (in[1] >> 4)];
  out[2] = kAlphabet[((in[1] & 15) << 2) | (in[2] >> 6)];
  out[3] = kAlphabet[in[2] & 63];
}

// Writes the 3 bytes for 4 characters; a character outside the alphabet counts as 0.
inline void DecodeGroup(const uint8_t* in, uint8_t* out) {
  uint32_t bits = (uint32_t{kGroupValue[in[0]]} << 18) | (uint32_t{kGroupValue[in[1]]} << 12) |
                  (uint32_t{kGroupValue[in[2]]} << 6) | kGroupValue[in[3]];
  out[0] = static_cast<uint8_t>(bits >> 16);
  out[1] = static_cast<uint8_t>(bits >> 8);
  out[2] = static_cast<uint8_t>(bits);
}

}  // namespace kd
