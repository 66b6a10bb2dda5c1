// The cursor shape: read, hide, reset to the display's normal shape, restore.
#pragma once
#include <cstdint>

#include "console/console.h"

namespace console {

uint16_t SaveCursorShape(const Console& con);
void HideCursor(Console& con);
void NormalCursor(Console& con);
void RestoreCursorShape(Console& con, uint16_t shape);

}  // namespace console
