// The twelve frame styles and DrawBox, which draws a frame and fills the
// interior without touching the window stack.
#pragma once
#include <array>
#include <cstdint>

#include "console/console.h"

namespace console {

// Top-left, bottom-left, top-right, bottom-right, top, bottom, left, right.
using FrameChars = std::array<uint8_t, 8>;
constexpr int kFrameStyles = 12;
constexpr uint8_t kFillChar = ' ';
// Style 1..12; nothing for 0 or anything larger.
const FrameChars* FrameStyleChars(int style);

// Nothing below 2 rows or columns; style 0 (or beyond 12) fills the whole box.
void DrawBox(Console& con, int top, int left, int height, int width, Attr innerAttr,
             Attr frameAttr, int frameStyle);

}  // namespace console
