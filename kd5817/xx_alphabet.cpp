// The reverse alphabet tables, built once at compile time: one that marks
// characters outside the alphabet, one that reads them as 0.
#include "kd5817/xx_alphabet.h"

namespace kd {

namespace {
constexpr std::array<uint8_t, 256> BuildValues() {
  std::array<uint8_t, 256> values{};
  values.fill(kNotInAlphabet);
  for (size_t i = 0; i < kAlphabet.size(); ++i) values[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
  return values;
}

constexpr std::array<uint8_t, 256> BuildGroupValues() {
  std::array<uint8_t, 256> values = BuildValues();
  for (uint8_t& v : values)
    if (v == kNotInAlphabet) v = 0;
  return values;
}
}  // namespace

const std::array<uint8_t, 256> kAlphabetValue = BuildValues();
const std::array<uint8_t, 256> kGroupValue = BuildGroupValues();

}  // namespace kd
