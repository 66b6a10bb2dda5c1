// Panels (boxes with a raised or sunken edge) and the windows built from
// them: panel windows, double panel windows and notice boxes.
#pragma once
#include <string_view>

#include "console/console.h"

namespace console {

constexpr int kPanelRaised = 7;
constexpr int kPanelSunken = 8;

void DrawPanel(Console& con, int top, int left, int height, int width, Attr attr, int frameStyle,
               int effect, int kind);
void OpenPanelWindow(Console& con, int top, int left, int height, int width, Attr innerAttr,
                     Attr frameAttr, int frameStyle, int shadowStyle, int effect, int kind);
void OpenDoublePanelWindow(Console& con, int top, int left, int innerHeight, int innerWidth,
                           int outerHeight, Attr attr, int shadowStyle, int effect);
void ShowNotice(Console& con, int top, int left, Attr innerAttr, Attr frameAttr, Attr textAttr,
                std::string_view text);
void ShowCentredNotice(Console& con, Attr innerAttr, Attr frameAttr, Attr textAttr,
                       std::string_view text);

}  // namespace console
