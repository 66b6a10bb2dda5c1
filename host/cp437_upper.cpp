// The code page 437 upper-case table.
#include "host/cp437_upper.h"

#include <array>
#include <cstdint>

namespace host {
namespace {

// Builds the folding table at compile time: each byte first maps to itself, then a to z and the
// accented letters overwrite their entries, so Cp437Upper is a single lookup that needs no range
// check.
constexpr std::array<uint8_t, 256> BuildUpperTable() {
  std::array<uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = static_cast<uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<uint8_t>(c - 'a' + 'A');
  // Pairs are {from, to}: 0x81 becomes 0x9A, another code page byte, while 0x83 becomes plain A.
  constexpr uint8_t kAccented[][2] = {
      {0x81, 0x9A}, {0x82, 0x90}, {0x83, 'A'}, {0x84, 0x8E}, {0x85, 'A'}, {0x86, 0x8F},
      {0x87, 0x80}, {0x88, 'E'},  {0x89, 'E'}, {0x8A, 'E'},  {0x8B, 'I'}, {0x8C, 'I'},
      {0x8D, 'I'},  {0x91, 0x92}, {0x93, 'O'}, {0x94, 0x99}, {0x95, 'O'}, {0x96, 'U'},
      {0x97, 'U'},  {0x98, 'Y'},  {0xA0, 'A'}, {0xA1, 'I'},  {0xA2, 'O'}, {0xA3, 'U'},
      {0xA4, 0xA5}, {0xA6, 'A'},  {0xA7, 'O'}};
  for (const auto& pair : kAccented) table[pair[0]] = pair[1];
  return table;
}

constexpr std::array<uint8_t, 256> kUpper = BuildUpperTable();

}  // namespace

// Where char is signed, byte 0x81 would index as -127 without the cast.
char Cp437Upper(char ch) { return static_cast<char>(kUpper[static_cast<uint8_t>(ch)]); }

}  // namespace host
