// Window shadows: the area a shadow covers and its drawing.
#pragma once
#include "console/console.h"

namespace console {

// The window's rectangle grown by its shadow (and by the outer panel for
// frame style 11); not yet cut to the screen.
Rect CoveredArea(const WindowRec& window);
void DrawShadow(Console& con, const WindowRec& window);

}  // namespace console
