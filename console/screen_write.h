// Direct writes into the screen model: text at a position, "~" markup,
// rectangles of characters or attributes, the cursor position, reading an
// attribute back.
#pragma once
#include <string_view>

#include "console/console.h"

namespace console {

// Continues on the next row past the last column; stops at the screen's end.
// The cursor does not move.
void WriteAt(Console& con, int row, int col, Attr attr, std::string_view text);
// Each "~" switches between `plainAttr` (first) and `markAttr`; "~" takes no column.
void WriteMarkup(Console& con, int row, int col, Attr markAttr, Attr plainAttr,
                 std::string_view text);
// The visible width of a markup text.
int MarkupWidth(std::string_view text);
void GotoRC(Console& con, int row, int col);
// The cursor goes to (1, 1) afterwards.
void FillRect(Console& con, int top, int left, int bottom, int right, Attr attr, uint8_t ch);
void PaintRect(Console& con, int top, int left, int bottom, int right, Attr attr);
Attr AttrAt(const Console& con, int row, int col);

}  // namespace console
