// Code page 437 to UTF-8: glyphs for screen cells, text for line output, and
// the way back for characters typed on a UTF-8 terminal.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {

// The UTF-8 glyph of a screen cell's character (control codes show their glyphs).
std::string_view Cp437Glyph(uint8_t ch);
// Line output: the system's own texts by host::OwnTextUtf8.
std::string Cp437ToUtf8(std::string_view text);
// The code page 437 character of a Unicode code point, when it has one.
std::optional<uint8_t> Cp437FromCodePoint(uint32_t codePoint);

}  // namespace console
