// The teletype: the line output that the model keeps for the full screen.
#include "console/teletype.h"

#include <algorithm>

namespace console {
namespace {

// Prints characters at the cursor and keeps it inside the text window. Teletype handles the
// control characters and calls NewLine for a line feed or a full row; NewLine moves down, or
// scrolls the window when the cursor is on its bottom row.
void NewLine(Screen& screen) {
  const Rect& window = screen.textWindow;
  screen.cursorCol = window.left;
  if (screen.cursorRow < window.bottom) ++screen.cursorRow;
  else screen.Scroll(window, 1, screen.normalAttr);
}

}  // namespace

void Teletype(Screen& screen, std::string_view text) {
  const Rect& window = screen.textWindow;
  // The cursor may have been placed outside the window by other code, and the steps below assume
  // that it is inside.
  screen.cursorRow = std::clamp(screen.cursorRow, window.top, window.bottom);
  screen.cursorCol = std::clamp(screen.cursorCol, window.left, window.right);
  for (char c : text) {
    switch (c) {
      case '\r': screen.cursorCol = window.left; break;
      case '\n': NewLine(screen); break;
      // Backspace only moves the cursor: it erases nothing and stops at the left edge.
      case '\b':
        if (screen.cursorCol > window.left) --screen.cursorCol;
        break;
      case '\a': break;
      default:
        screen.Put(screen.cursorRow, screen.cursorCol, Cell{uint8_t(c), screen.normalAttr});
        // Wrapping happens at once, so 80 characters and a line feed in an 80-column window
        // advance two rows.
        if (screen.cursorCol < window.right) ++screen.cursorCol;
        else NewLine(screen);
    }
  }
}

}  // namespace console
