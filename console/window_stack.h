// The window stack: opening a window saves what it covers and draws it with
// its frame, shadow and effect; closing restores the screen exactly.
#pragma once
#include <string_view>

#include "console/console.h"
#include "console/window_styles.h"

namespace console {

// Where a window goes and how it looks.
struct WindowSpec {
  int top = 1, left = 1, height = 1, width = 1;
  Attr innerAttr = 7, frameAttr = 7;
  int frameStyle = kFrameNone;
  int shadowStyle = kShadowNone;
  int effect = kEffectNone;
};

// With 30 windows open: two bells and "Too Many Windows!" on the line
// output, and nothing is opened.
void OpenWindow(Console& con, const WindowSpec& wanted);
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
