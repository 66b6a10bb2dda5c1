// Cursor shapes in the model; the terminal shows or hides its cursor by them.
#include "console/cursor.h"

#include "console/attributes.h"

namespace console {

uint16_t SaveCursorShape(const Console& con) { return con.screen.cursorShape; }

void HideCursor(Console& con) { con.screen.cursorShape |= kHiddenCursorBit; }

void NormalCursor(Console& con) {
  con.screen.cursorShape = IsMonochrome(con) ? kMonoCursor : kColourCursor;
}

// The colour default reads as the monochrome one on a monochrome display.
void RestoreCursorShape(Console& con, uint16_t shape) {
  con.screen.cursorShape = (IsMonochrome(con) && shape == kColourCursor) ? kMonoCursor : shape;
}

}  // namespace console
