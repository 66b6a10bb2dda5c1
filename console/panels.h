// Panels (boxes with a raised or sunken edge) and the windows built from
// them: panel windows, double panel windows and notice boxes.
#pragma once
#include <string_view>

#include "console/console.h"
#include "console/window_stack.h"

namespace console {

void DrawPanel(Console& con, int top, int left, int height, int width, Attr attr, int frameStyle,
               int effect, int kind);
// A window without a frame holding a panel of `kind` with the frame
// style (2, 3 or 4; any other becomes 3).
void OpenPanelWindow(Console& con, const WindowSpec& wanted, int kind);
void OpenDoublePanelWindow(Console& con, int top, int left, int innerHeight, int innerWidth,
                           int outerHeight, Attr attr, int shadowStyle, int effect);
void ShowNotice(Console& con, int top, int left, Attr innerAttr, Attr frameAttr, Attr textAttr,
                std::string_view text);
void ShowCentredNotice(Console& con, Attr innerAttr, Attr frameAttr, Attr textAttr,
                       std::string_view text);

}  // namespace console
