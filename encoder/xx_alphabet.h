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
  auto value = [](uint8_t ch) -> unsigned {
    uint8_t v = kAlphabetValue[ch];
    return v == kNotInAlphabet ? 0u : v;
  };
  unsigned a = value(in[0]), b = value(in[1]), c = value(in[2]), d = value(in[3]);
  out[0] = static_cast<uint8_t>((a << 2) | (b >> 4));
  out[1] = static_cast<uint8_t>((b << 4) | (c >> 2));
  out[2] = static_cast<uint8_t>((c << 6) | d);
}

}  // namespace kd
