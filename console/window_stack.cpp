// Opening, closing and titling windows, and resetting the stack.
#include "console/window_stack.h"

#include <algorithm>

#include "console/cursor.h"
#include "console/frames.h"
#include "console/saved_rect.h"
#include "console/screen_write.h"
#include "console/window_effects.h"
#include "console/window_shadow.h"

namespace console {
namespace {

// Keeps a stack of windows in which entry 0 stands for the bare screen and WindowCount indexes the
// top one. Opening stores the cursor in the entry below, saves the cells about to be covered and
// then draws; closing puts those cells back and returns the cursor, so windows come off last in,
// first out. Both end by making the interior of the new top entry the console text window. Record
// fields are bytes, so positions and sizes are clamped to 1..255 on the way in.
uint8_t AtLeastOne(int value) { return uint8_t(std::clamp(value, 1, 255)); }

}  // namespace

Rect WindowInterior(const WindowRec& w) {
  Rect area{w.Top, w.Left, w.Top + w.Height - 1, w.Left + w.Width - 1};
  // A frame takes one cell on each side, so 3 x 3 is the smallest window with an inside; below
  // that the whole rectangle is returned.
  if (w.FrameStyle != kFrameNone && w.Height > 2 && w.Width > 2) {
    ++area.top;
    ++area.left;
    --area.bottom;
    --area.right;
  }
  return area;
}

void UseTopWindowInterior(Console& con) {
  // A window may lie wholly off the screen; the text window then falls back to the whole screen
  // and is never left empty.
  Rect interior = con.screen.Clip(WindowInterior(con.windows.Top()));
  con.screen.textWindow = interior.Empty() ? con.screen.Whole() : interior;
}

void OpenWindow(Console& con, const WindowSpec& wanted) {
  WindowStack& stack = con.windows;
  // The arrays hold indexes 0..30, so one more increment from 30 would run past their end.
  if (stack.WindowCount == kMaxWindows) {
    con.Print("\a\aToo Many Windows!\n");
    return;
  }
  // This reference must be taken before the count goes up, since Top() means the new entry
  // afterwards.
  WindowRec& below = stack.Top();
  below.SavedCol = AtLeastOne(con.screen.cursorCol);
  below.SavedRow = AtLeastOne(con.screen.cursorRow);
  ++stack.WindowCount;
  WindowRec& w = stack.Top();
  w = WindowRec{AtLeastOne(wanted.top),         AtLeastOne(wanted.left),         AtLeastOne(wanted.height),
                AtLeastOne(wanted.width),       wanted.innerAttr,                wanted.frameAttr,
                uint8_t(wanted.frameStyle),     uint8_t(wanted.shadowStyle),     uint8_t(wanted.effect)};
  const uint16_t shape = SaveCursorShape(con);
  HideCursor(con);

  Rect& area = stack.savedArea[size_t(stack.WindowCount)];
  // Shadow cells are saved too: top 5, left 10, height 4, width 20 with shadow 12 gives rows 5..9
  // and columns 10..31.
  area = con.screen.Clip(CoveredArea(w));
  stack.saved[size_t(stack.WindowCount)] = SaveRect(con, area.top, area.left, area.bottom, area.right);

  if (w.Effect == kEffectExplode) ExplodeWindow(con, w);
  else DrawBox(con, w.Top, w.Left, w.Height, w.Width, w.InnerAttr, w.FrameAttr, w.FrameStyle);
  DrawShadow(con, w);

  UseTopWindowInterior(con);
  GotoRC(con, con.screen.textWindow.top, con.screen.textWindow.left);
  RestoreCursorShape(con, shape);
}

void CloseWindowWithEffect(Console& con) {
  WindowStack& stack = con.windows;
  if (stack.WindowCount == 0) return;
  const uint16_t shape = SaveCursorShape(con);
  HideCursor(con);
  const size_t index = size_t(stack.WindowCount);
  const WindowRec& w = stack.entries[index];
  // Panel frames have no box of their own to shrink; a single line stands in.
  const int style =
      (w.FrameStyle == kFramePanelOuter || w.FrameStyle == kFrameSingle12) ? kFrameSingle : w.FrameStyle;
  CloseWithEffect(con, w, style, stack.savedArea[index], stack.saved[index]);
  stack.saved[index].clear();
  stack.saved[index].shrink_to_fit();
  // The count drops only after the effect has used the record and its saved cells; from here Top()
  // is the window underneath.
  --stack.WindowCount;
  UseTopWindowInterior(con);
  const WindowRec& now = stack.Top();
  GotoRC(con, now.SavedRow, now.SavedCol);
  RestoreCursorShape(con, shape);
}

void CloseWindow(Console& con) {
  if (con.windows.WindowCount == 0) return;
  con.windows.Top().Effect = kEffectNone;
  CloseWindowWithEffect(con);
}

// At once: this runs on the way out of the programs, where effects only delay.
void CloseAllWindows(Console& con) {
  while (con.windows.WindowCount > 0) CloseWindow(con);
}

void WindowTitle(Console& con, int edge, int alignment, Attr attr, std::string_view text) {
  const WindowRec& w = con.windows.Top();
  const int row = edge == kTitleBottomEdge ? w.Top + w.Height - 1 : w.Top;
  const int inset = w.FrameStyle != kFrameNone ? 2 : 0;
  const int length = int(text.size());
  int col;
  // With left 10, width 20, a frame and five characters, the text starts at column 12 (left), 22
  // (right) or 18 (centred).
  if (alignment == kTitleLeft) col = w.Left + inset;
  else if (alignment == kTitleRight) col = w.Left + w.Width - inset - length - 1;
  else col = w.Left + (w.Width - (length + 1)) / 2 + 1;
  WriteAt(con, row, col, attr, text);
}

void ResetWindows(Console& con, Attr attr, bool clear) {
  WindowStack& stack = con.windows;
  // The saved cells are dropped, not drawn back.
  for (auto& saved : stack.saved) saved.clear();
  stack.WindowCount = 0;
  con.FollowTerminalSize();
  Screen& screen = con.screen;
  if (clear) {
    screen.normalAttr = attr;
    FillRect(con, 1, 1, screen.Rows(), screen.Cols(), attr, ' ');
  }
  // Entry 0 has no frame, so closing the last window makes the whole screen the text window again.
  stack.entries[0] = WindowRec{1, 1, AtLeastOne(screen.Rows()), AtLeastOne(screen.Cols()),
                               screen.normalAttr, screen.normalAttr, 0, kShadowNone, kEffectNone};
  screen.textWindow = screen.Whole();
}

}  // namespace console
