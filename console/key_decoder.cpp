// Key decoding: one table of escape sequences, plus single bytes and UTF-8.
#include "console/key_decoder.h"

#include <cstdint>

#include "console/cp437_unicode.h"

namespace console {
namespace {

struct Sequence {
  std::string_view bytes;  // after the Esc
  KeyCode code;
};

// The sequences xterm, tmux, rxvt and the Linux console send for the keys
// the programs use. Modified keys other than Ctrl with the cursor keys are
// not listed and are ignored.
constexpr Sequence kSequences[] = {
    {"[A", key::kUp},        {"[B", key::kDown},      {"[C", key::kRight},
    {"[D", key::kLeft},      {"OA", key::kUp},        {"OB", key::kDown},
    {"OC", key::kRight},     {"OD", key::kLeft},      {"[H", key::kHome},
    {"[F", key::kEnd},       {"OH", key::kHome},      {"OF", key::kEnd},
    {"[1~", key::kHome},     {"[7~", key::kHome},     {"[4~", key::kEnd},
    {"[8~", key::kEnd},      {"[2~", key::kIns},      {"[3~", key::kDel},
    {"[5~", key::kPgUp},     {"[6~", key::kPgDn},     {"OP", key::kF1},
    {"OQ", key::kF2},        {"OR", key::kF3},        {"OS", key::kF4},
    {"[11~", key::kF1},      {"[12~", key::kF2},      {"[13~", key::kF3},
    {"[14~", key::kF4},      {"[[A", key::kF1},       {"[[B", key::kF2},
    {"[[C", key::kF3},       {"[[D", key::kF4},       {"[[E", key::kF5},
    {"[15~", key::kF5},      {"[17~", key::kF6},      {"[18~", key::kF7},
    {"[19~", key::kF8},      {"[20~", key::kF9},      {"[21~", key::kF10},
    {"[1;5D", key::kCtrlLeft}, {"[1;5C", key::kCtrlRight}, {"[5D", key::kCtrlLeft},
    {"[5C", key::kCtrlRight}, {"Od", key::kCtrlLeft},  {"Oc", key::kCtrlRight},
    {"[1;5H", key::kCtrlHome}, {"[1;5F", key::kCtrlEnd}, {"[6;5~", key::kCtrlPgDn},
    {"[7^", key::kCtrlHome}, {"[8^", key::kCtrlEnd},  {"[6^", key::kCtrlPgDn},
    {"OM", key::kEnter},     {"[1;2A", key::kUp},     {"[1;2B", key::kDown},
    {"[1;2C", key::kRight},  {"[1;2D", key::kLeft},   {"[E", key::kNone},
    {"OE", key::kNone},      {"[G", key::kNone},      {"[Z", key::kShiftTab},
    {"[1;5A", key::kNone},   {"[1;5B", key::kNone},   {"[3;5~", key::kNone},
    {"[3;2~", key::kNone},
};

constexpr uint8_t kEscByte = 0x1B;

// Length of a control sequence after Esc "[" (parameters, then one final
// byte), or 0 while it is still incomplete. The Linux console's "[[" + letter
// is a sequence too.
size_t CsiLength(std::string_view bytes) {
  if (bytes.size() >= 3 && bytes[2] == '[') return bytes.size() >= 4 ? 4 : 0;
  for (size_t i = 2; i < bytes.size(); ++i) {
    uint8_t b = uint8_t(bytes[i]);
    if (b >= 0x40 && b <= 0x7E) return i + 1;
    if (b < 0x20 || b > 0x3F) return i;  // broken: stop before the stray byte
  }
  return 0;
}

DecodedKey Settle(std::string_view sequence, size_t length) {
  for (const Sequence& known : kSequences)
    if (known.bytes == sequence.substr(1, length - 1)) {
      if (known.code == key::kNone) break;
      return {DecodedKey::Kind::Key, known.code, length};
    }
  return {DecodedKey::Kind::Ignored, 0, length};
}

DecodedKey DecodeEscape(std::string_view bytes, bool complete) {
  constexpr DecodedKey kEscAlone{DecodedKey::Kind::Key, key::kEsc, 1};
  if (bytes.size() == 1) return complete ? kEscAlone : DecodedKey{};
  char second = bytes[1];
  if (second == '[') {
    size_t length = CsiLength(bytes);
    if (length > 0) return Settle(bytes, length);
    return complete ? DecodedKey{DecodedKey::Kind::Ignored, 0, bytes.size()} : DecodedKey{};
  }
  if (second == 'O') {
    if (bytes.size() >= 3) return Settle(bytes, 3);
    return complete ? DecodedKey{DecodedKey::Kind::Ignored, 0, 2} : DecodedKey{};
  }
  // No key of the system is an Alt key: Esc then a letter, however fast,
  // is Esc and the letter.
  return kEscAlone;
}

size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

DecodedKey DecodeUtf8(std::string_view bytes, bool complete) {
  uint8_t lead = uint8_t(bytes[0]);
  size_t length = Utf8Length(lead);
  DecodedKey raw{DecodedKey::Kind::Key, lead, 1};  // taken as a code page 437 byte
  if (length == 1) return raw;
  uint32_t codePoint = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return complete ? raw : DecodedKey{};
    uint8_t next = uint8_t(bytes[i]);
    if ((next & 0xC0) != 0x80) return raw;
    codePoint = codePoint << 6 | (next & 0x3F);
  }
  if (auto ch = Cp437FromCodePoint(codePoint)) return {DecodedKey::Kind::Key, *ch, length};
  return {DecodedKey::Kind::Ignored, 0, length};
}

}  // namespace

DecodedKey DecodeKey(std::string_view bytes, bool complete) {
  uint8_t first = uint8_t(bytes[0]);
  if (first == kEscByte) return DecodeEscape(bytes, complete);
  if (first >= 0x80) return DecodeUtf8(bytes, complete);
  switch (first) {
    case 0x00: return {DecodedKey::Kind::Ignored, 0, 1};
    case 0x0A: return {DecodedKey::Kind::Key, key::kEnter, 1};
    case 0x7F: return {DecodedKey::Kind::Key, key::kBackspace, 1};
    default: return {DecodedKey::Kind::Key, first, 1};
  }
}

}  // namespace console
