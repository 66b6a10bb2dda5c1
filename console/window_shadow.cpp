// Shadows 12..19. The attribute rule keeps two stacked shadows apart: when
// the cell two rows below the window's left column already shows the shadow
// attribute, the other one is used.
#include "console/window_shadow.h"

#include "console/window_stack.h"

namespace console {
namespace {

constexpr Attr kShadowAttr = 8;
constexpr uint8_t kLightShade = 0xB0, kMediumShade = 0xB1;
constexpr uint8_t kUpperHalf = 0xDF, kFullBlock = 0xDB, kLowerHalf = 0xDC;

bool ShadowOnRight(int style) {
  return style == kShadowTintRight || style == kShadowLightRight || style == kShadowMediumRight ||
         style == kShadowBlockRight;
}
bool ShadowOnLeft(int style) {
  return style == kShadowTintLeft || style == kShadowLightLeft || style == kShadowMediumLeft ||
         style == kShadowBlockLeft;
}

Attr ShadowAttr(const Console& con, const WindowRec& w) {
  int probeRow = w.Top + w.Height + 1;
  if (con.screen.At(probeRow, w.Left).attr != kShadowAttr) return kShadowAttr;
  return kShadowAttr > 7 ? 7 : 8;
}

// Block shadow 18/19 (one column wide): a lower half block beside the top
// row, full blocks down the side and upper half blocks under the window,
// black on the background already there.
void DrawBlockShadow(Console& con, const WindowRec& w, bool right) {
  Screen& screen = con.screen;
  const int bottom = w.Top + w.Height - 1;
  const int side = right ? w.Left + w.Width : w.Left - 1;
  auto put = [&](int row, int col, uint8_t ch) {
    screen.Put(row, col, Cell{ch, Attr(screen.At(row, col).attr & 0x70)});
  };
  put(w.Top, side, kLowerHalf);
  for (int row = w.Top + 1; row <= bottom; ++row) put(row, side, kFullBlock);
  const int first = right ? w.Left + 1 : w.Left - 1;
  for (int col = first; col < first + w.Width; ++col) put(bottom + 1, col, kUpperHalf);
}

}  // namespace

Rect CoveredArea(const WindowRec& w) {
  Rect area{w.Top, w.Left, w.Top + w.Height - 1, w.Left + w.Width - 1};
  if (ShadowOnRight(w.ShadowStyle)) {
    area.right += 2;
    area.bottom += 1;
  } else if (ShadowOnLeft(w.ShadowStyle)) {
    area.left -= 2;
    area.bottom += 1;
  }
  if (w.FrameStyle == kFramePanelOuter) {
    area.top -= 1;
    area.left -= 2;
    area.right += 2;
  }
  return area;
}

// Shadows 12..17: two columns beside the window from its second row down to
// the row below it, and that row under the window shifted two columns
// towards the shadow's side.
void DrawShadow(Console& con, const WindowRec& w) {
  const int style = w.ShadowStyle;
  if (style == kShadowBlockLeft || style == kShadowBlockRight)
    return DrawBlockShadow(con, w, style == kShadowBlockRight);
  if (style < kShadowTintRight || style > kShadowMediumLeft) return;
  Screen& screen = con.screen;
  const Attr attr = ShadowAttr(con, w);
  const bool right = ShadowOnRight(style);
  const int bottom = w.Top + w.Height - 1, lastCol = w.Left + w.Width - 1;
  auto shade = [&](int row, int col) {
    uint8_t ch = style <= kShadowTintLeft    ? screen.At(row, col).ch
                 : style <= kShadowLightLeft ? kLightShade
                                             : kMediumShade;
    screen.Put(row, col, Cell{ch, attr});
  };
  const int sideFirst = right ? lastCol + 1 : w.Left - 2;
  for (int row = w.Top + 1; row <= bottom + 1; ++row)
    for (int col = sideFirst; col < sideFirst + 2; ++col) shade(row, col);
  const int underFirst = right ? w.Left + 2 : w.Left;
  const int underLast = right ? lastCol : lastCol - 2;
  for (int col = underFirst; col <= underLast; ++col) shade(bottom + 1, col);
}

}  // namespace console
