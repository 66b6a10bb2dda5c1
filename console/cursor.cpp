// Cursor shapes in the model; the terminal shows or hides its cursor by them.
#include "console/cursor.h"

namespace console {

uint16_t SaveCursorShape(const Console& con) { return con.screen.cursorShape; }

void HideCursor(Console& con) { con.screen.cursorShape |= kHiddenCursorBit; }

void NormalCursor(Console& con) {
  con.screen.cursorShape = con.settings.displayKind == kVgaMonochrome ? kMonoCursor : kColourCursor;
}

void RestoreCursorShape(Console& con, uint16_t shape) { con.screen.cursorShape = shape; }

}  // namespace console
