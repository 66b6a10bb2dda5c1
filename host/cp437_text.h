// Code page 437 text shown on a UTF-8 terminal or written to a log: each
// byte as its glyph, and what becomes of the control codes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// The UTF-8 glyph of a code page 437 character (control codes have glyphs too).
std::string_view Cp437Glyph(uint8_t ch);
// The system's own texts: CR, LF, BS, BEL and TAB keep their control
// meaning; every other code below 32 and 127 shows as its glyph, so no
// escape sequence can form.
std::string OwnTextUtf8(std::string_view cp437);
// Names, titles and fields from outside data: every code below 32 and 127
// shows as its glyph, so such text cannot move the cursor or end a line.
std::string OutsideTextUtf8(std::string_view cp437);

}  // namespace host
