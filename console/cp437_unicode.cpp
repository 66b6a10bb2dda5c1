// Code page 437 and Unicode for the console: the glyph table and the line
// output rule live in host/; the way back for typed characters is here.
#include "console/cp437_unicode.h"

#include <unordered_map>

#include "host/cp437_text.h"

namespace console {
namespace {

uint32_t FirstCodePoint(std::string_view utf8) {
  auto byte = [&](size_t i) { return uint32_t(uint8_t(utf8[i])); };
  if (byte(0) < 0x80) return byte(0);
  if (byte(0) < 0xE0) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
  return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}

}  // namespace

std::string_view Cp437Glyph(uint8_t ch) { return host::Cp437Glyph(ch); }

std::string Cp437ToUtf8(std::string_view text) { return host::OwnTextUtf8(text); }

std::optional<uint8_t> Cp437FromCodePoint(uint32_t codePoint) {
  static const std::unordered_map<uint32_t, uint8_t> reverse = [] {
    std::unordered_map<uint32_t, uint8_t> map;
    for (int ch = 0x80; ch <= 0xFF; ++ch) map.emplace(FirstCodePoint(host::Cp437Glyph(uint8_t(ch))), uint8_t(ch));
    return map;
  }();
  if (codePoint < 0x80) return uint8_t(codePoint);
  auto found = reverse.find(codePoint);
  if (found == reverse.end()) return std::nullopt;
  return found->second;
}

}  // namespace console
