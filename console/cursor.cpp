// Cursor shapes in the model; the terminal shows or hides its cursor by them.
#include "console/cursor.h"

namespace console {

uint16_t SaveCursorShape(const Console& con) { return con.screen.cursorShape; }

void HideCursor(Console& con) { con.screen.cursorShape |= kHiddenCursorBit; }

void NormalCursor(Console& con) {
  con.screen.cursorShape = con.settings.displayKind == kVgaMonochrome ? kMonoCursor : kColourCursor;
}

// The colour default reads as the monochrome one on a monochrome display.
void RestoreCursorShape(Console& con, uint16_t shape) {
  const bool mono = con.settings.displayKind == kVgaMonochrome;
  con.screen.cursorShape = (mono && shape == kColourCursor) ? kMonoCursor : shape;
}

}  // namespace console
