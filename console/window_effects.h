// Opening and closing effects. They animate only on a real terminal; without
// one the end state is drawn at once.
#pragma once
#include "console/console.h"
#include "console/saved_rect.h"

namespace console {

// Effect 20 on opening: the box grows from the centre to the window's edges.
void ExplodeWindow(Console& con, const WindowRec& window);
// Runs the window's closing effect and leaves the saved area restored;
// `frameStyle` is the style the shrinking box is drawn with.
void CloseWithEffect(Console& con, const WindowRec& window, int frameStyle, const Rect& area,
                     const CellBytes& saved);

}  // namespace console
