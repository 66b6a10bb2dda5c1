// Case conversion of code page 437 text: the upper-case table is the host's
// (file-name lookup folds with it too); the lower-case table is here.
#include "textutil/cp437_case.h"

#include <array>
#include <cstdint>

#include "host/cp437_upper.h"

namespace textutil {
namespace {

constexpr std::array<uint8_t, 256> BuildLowerTable() {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(c);
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<uint8_t>(c - 'A' + 'a');
  constexpr uint8_t kCapitals[][2] = {{0x80, 0x87}, {0x8E, 0x84}, {0x8F, 0x86}, {0x90, 0x82},
                                      {0x92, 0x91}, {0x99, 0x94}, {0x9A, 0x81}, {0xA5, 0xA4}};
  for (const auto& pair : kCapitals) table[pair[0]] = pair[1];
  return table;
}

constexpr std::array<uint8_t, 256> kLower = BuildLowerTable();

}  // namespace

char UpCase(char ch) { return host::Cp437Upper(ch); }

char LowerChar(char ch) { return static_cast<char>(kLower[static_cast<uint8_t>(ch)]); }

std::string UpperStr(std::string_view s) {
  std::string upper(s);
  for (char& c : upper) c = UpCase(c);
  return upper;
}

std::string LowerStr(std::string_view s) {
  std::string lower(s);
  for (char& c : lower) c = LowerChar(c);
  return lower;
}

}  // namespace textutil
