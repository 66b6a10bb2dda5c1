// Key codes: the character of a character key, or 128 + the scan code of a
// key without one; and sets of keys for exit keys and accepted characters.
#pragma once
#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace console {

using KeyCode = uint8_t;

namespace key {
constexpr KeyCode kCtrlA = 1, kCtrlD = 4, kCtrlE = 5, kCtrlF = 6, kCtrlG = 7;
constexpr KeyCode kBackspace = 8, kTab = 9, kEnter = 13;
constexpr KeyCode kCtrlR = 18, kCtrlS = 19, kCtrlX = 24, kCtrlY = 25, kEsc = 27;
constexpr KeyCode kF1 = 187, kF2 = 188, kF3 = 189, kF4 = 190, kF5 = 191;
constexpr KeyCode kF6 = 192, kF7 = 193, kF8 = 194, kF9 = 195, kF10 = 196;
constexpr KeyCode kHome = 199, kUp = 200, kPgUp = 201, kLeft = 203, kRight = 205;
constexpr KeyCode kEnd = 207, kDown = 208, kPgDn = 209, kIns = 210, kDel = 211;
constexpr KeyCode kCtrlLeft = 243, kCtrlRight = 244, kCtrlEnd = 245, kCtrlPgDn = 246,
                  kCtrlHome = 247;
// Shift-Tab: not 128 + its scan code 15, which is the letter Å a key can type.
constexpr KeyCode kShiftTab = 240;
// Stands for "no key" where a key was replaced (an Enter refused by a number field).
constexpr KeyCode kNone = 255;
}  // namespace key

using KeySet = std::bitset<256>;

inline KeySet Keys(std::initializer_list<int> codes) {
  KeySet set;
  for (int code : codes) set.set(static_cast<uint8_t>(code));
  return set;
}

inline KeySet KeyRange(int first, int last) {
  KeySet set;
  for (int code = first; code <= last; ++code) set.set(static_cast<uint8_t>(code));
  return set;
}

inline bool Contains(const KeySet& set, KeyCode code) { return set.test(code); }

}  // namespace console
