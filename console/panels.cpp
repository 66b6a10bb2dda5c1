// Panels and the composite windows made of them.
#include "console/panels.h"

#include <algorithm>

#include "console/frames.h"
#include "console/screen_write.h"
#include "console/window_effects.h"
#include "console/window_stack.h"

namespace console {
namespace {

// Draws boxes whose edges look raised or sunken and builds windows from them. The window functions
// first let OpenWindow put an unframed window on the stack, then draw the panels over it, and last
// correct the stack entry so that the text area and the cursor fit the panel. ShowNotice writes
// its text into such a window and leaves it open for the caller to close.
constexpr Attr kWhite = 15;

int PanelFrameStyle(int style) {
  return (style >= kFrameSingle2 && style <= kFrameDouble) ? style : kFrameSingle;
}

}  // namespace

void DrawPanel(Console& con, int top, int left, int height, int width, Attr attr, int frameStyle,
               int effect, int kind) {
  // Keeps only the background bits, which gives a black frame on the panel's colour: 0x1E becomes
  // 0x10, and the light edge below 0x1F.
  const Attr frameAttr = Attr(attr & 0x70);
  if (effect == kEffectExplode) {
    WindowRec box{uint8_t(top), uint8_t(left), uint8_t(height), uint8_t(width), attr, frameAttr,
                  uint8_t(frameStyle)};
    ExplodeWindow(con, box);
  } else {
    DrawBox(con, top, left, height, width, attr, frameAttr, frameStyle);
  }
  if (height < 2 || width < 2) return;
  const Attr light = Attr((attr & 0x70) | kWhite);
  const int bottom = top + height - 1, right = left + width - 1;
  // Light on the top and left edges makes the panel look raised, on the bottom and right edges
  // sunken. The top right and bottom left corners are light in both cases.
  if (kind == kPanelRaised) {
    PaintRect(con, top, left, top, right, light);
    PaintRect(con, top, left, bottom, left, light);
  } else if (kind == kPanelSunken) {
    PaintRect(con, bottom, left, bottom, right, light);
    PaintRect(con, top, right, bottom, right, light);
  }
}

void OpenPanelWindow(Console& con, const WindowSpec& wanted, int kind) {
  const int style = PanelFrameStyle(wanted.frameStyle);
  const int before = con.windows.WindowCount;
  WindowSpec unframed = wanted;
  unframed.frameStyle = kFrameNone;
  OpenWindow(con, unframed);
  // An unchanged count means that no window was opened; Top() would then be another window's
  // entry, which must not be altered.
  if (con.windows.WindowCount == before) return;
  // The opening effect has already run in OpenWindow, so the panel is drawn without one.
  DrawPanel(con, wanted.top, wanted.left, wanted.height, wanted.width, wanted.innerAttr, style, kEffectNone, kind);
  con.windows.Top().FrameStyle = uint8_t(style);
  UseTopWindowInterior(con);
  GotoRC(con, con.screen.textWindow.top, con.screen.textWindow.left);
}

// The window is opened over the whole outer panel, so that closing it
// restores all of it (the outer panel reaches below the inner one); the
// stack entry then takes the inner panel's geometry and frame style 11.
void OpenDoublePanelWindow(Console& con, int top, int left, int innerHeight, int innerWidth,
                           int outerHeight, Attr attr, int shadowStyle, int effect) {
  const int rows = con.screen.Rows(), cols = con.screen.Cols();
  // The outer panel starts one row above and two columns left of the inner one, so these minimums
  // keep it at row 1 and column 1 or later.
  top = std::max(top, 2);
  left = std::max(left, 3);
  innerHeight = std::min(innerHeight, rows - 2);
  innerWidth = std::min(innerWidth, cols - 4);
  // The outer panel needs a row above and below the inner one, and its last row, top + outerHeight
  // - 2, must be on the screen. With 25 rows, top 22 and an inner height of 5, the outer height
  // goes from 7 to 5 and the inner height to 3.
  outerHeight = std::max(outerHeight, innerHeight + 2);
  while (top + outerHeight - 2 > rows) --outerHeight;
  innerHeight = std::min(innerHeight, outerHeight - 2);

  const int outerTop = top - 1, outerLeft = left - 2, outerWidth = innerWidth + 4;
  const int before = con.windows.WindowCount;
  OpenWindow(con, {.top = outerTop, .left = outerLeft, .height = outerHeight, .width = outerWidth,
                   .innerAttr = attr, .frameAttr = attr, .shadowStyle = shadowStyle, .effect = effect});
  if (con.windows.WindowCount == before) return;
  DrawPanel(con, outerTop, outerLeft, outerHeight, outerWidth, attr, kFrameSingle, kEffectNone, kPanelRaised);
  // Drawn second because it lies inside the outer panel.
  DrawPanel(con, top, left, innerHeight, innerWidth, attr, kFrameSingle, kEffectNone, kPanelSunken);
  WindowRec& w = con.windows.Top();
  w.Top = uint8_t(top);
  w.Left = uint8_t(left);
  // The inner height can shrink to 0 when `top` is on the last row; the stack entry keeps at least
  // one row and one column.
  w.Height = uint8_t(std::max(innerHeight, 1));
  w.Width = uint8_t(std::max(innerWidth, 1));
  w.FrameStyle = kFramePanelOuter;
  UseTopWindowInterior(con);
  GotoRC(con, con.screen.textWindow.top, con.screen.textWindow.left);
}

void ShowNotice(Console& con, int top, int left, Attr innerAttr, Attr frameAttr, Attr textAttr,
                std::string_view text) {
  // Three rows hold the text between two borders; the four extra columns are a border and a blank
  // on each side.
  OpenPanelWindow(con,
                  {.top = top, .left = left, .height = 3, .width = int(text.size()) + 4,
                   .innerAttr = innerAttr,
                   .frameAttr = frameAttr, .frameStyle = kFrameSingle, .shadowStyle = kShadowTintRight,
                   .effect = kEffectExplode},
                  kPanelSunken);
  const Attr blink = con.settings.blinkEnabled ? 0x80 : 0;
  WriteAt(con, top + 1, left + 2, Attr(textAttr | blink), text);
}

void ShowCentredNotice(Console& con, Attr innerAttr, Attr frameAttr, Attr textAttr,
                       std::string_view text) {
  const int length = int(text.size());
  ShowNotice(con, con.screen.Rows() / 2 - 2, (con.screen.Cols() - length + 1) / 2, innerAttr,
             frameAttr, textAttr, text);
}

}  // namespace console
