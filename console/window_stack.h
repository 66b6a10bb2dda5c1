// The window stack: opening a window saves what it covers and draws it with
// its frame, shadow and effect; closing restores the screen exactly.
#pragma once
#include <string_view>

#include "console/console.h"

namespace console {

constexpr int kShadowNone = 11;
constexpr int kEffectExplode = 20;
constexpr int kEffectNone = 21;
constexpr int kFrameStylePanelOuter = 11;
constexpr int kTitleBottomEdge = 5;
constexpr int kTitleLeft = 7, kTitleRight = 8, kTitleCentred = 0;

// With 30 windows open: two bells and "Too Many Windows!" on the line
// output, and nothing is opened.
void OpenWindow(Console& con, int top, int left, int height, int width, Attr innerAttr,
                Attr frameAttr, int frameStyle, int shadowStyle, int effect);
// Closes the top window at once.
void CloseWindow(Console& con);
// Closes the top window with the effect it was opened with.
void CloseWindowWithEffect(Console& con);
void CloseAllWindows(Console& con);
void WindowTitle(Console& con, int edge, int alignment, Attr attr, std::string_view text);
void ResetWindows(Console& con, Attr attr, bool clear);

// The rows and columns inside the frame (the whole window without one).
Rect WindowInterior(const WindowRec& window);
// Makes the top window's interior the console text window.
void UseTopWindowInterior(Console& con);

}  // namespace console
