// Frame table and box drawing.
#include "console/frames.h"

namespace console {
namespace {

// Looks up eight border characters by style number and draws a box straight into the screen model,
// frame first and interior after. Several styles share the single-line set, and a style without an
// entry leaves a plain filled area.
constexpr FrameChars kSingle = {0xDA, 0xC0, 0xBF, 0xD9, 0xC4, 0xC4, 0xB3, 0xB3};
constexpr std::array<FrameChars, kFrameStyles> kFrames = {{
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
    kSingle,
    kSingle,
    {0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA},
    {0xD5, 0xD4, 0xB8, 0xBE, 0xCD, 0xCD, 0xB3, 0xB3},
    {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},
    {0xC9, 0xC8, 0xBB, 0xBC, 0xCC, 0xCD, 0xB7, 0xBA},
    {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0},
    {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1},
    {0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2},
    kSingle,
    kSingle,
}};

// These index a FrameChars entry, so their order must match the order of the characters in the
// table rows.
enum { kTopLeft, kBottomLeft, kTopRight, kBottomRight, kTopEdge, kBottomEdge, kLeftEdge, kRightEdge };

}  // namespace

const FrameChars* FrameStyleChars(int style) {
  if (style < 1 || style > kFrameStyles) return nullptr;
  // Style 1 is entry 0.
  return &kFrames[size_t(style - 1)];
}

void DrawBox(Console& con, int top, int left, int height, int width, Attr innerAttr,
             Attr frameAttr, int frameStyle) {
  if (height < 2 || width < 2) return;
  Screen& screen = con.screen;
  // Both edges are inclusive: top 3 with height 5 gives bottom 7.
  const int bottom = top + height - 1, right = left + width - 1;
  int inset = 0;
  if (const FrameChars* frame = FrameStyleChars(frameStyle)) {
    const FrameChars f = *frame;
    auto put = [&](int row, int col, int which) { screen.Put(row, col, Cell{f[size_t(which)], frameAttr}); };
    put(top, left, kTopLeft);
    put(top, right, kTopRight);
    put(bottom, left, kBottomLeft);
    put(bottom, right, kBottomRight);
    // The corners are left out here, being already in place.
    for (int col = left + 1; col < right; ++col) {
      put(top, col, kTopEdge);
      put(bottom, col, kBottomEdge);
    }
    for (int row = top + 1; row < bottom; ++row) {
      put(row, left, kLeftEdge);
      put(row, right, kRightEdge);
    }
    inset = 1;
  }
  // With a frame, rows 3 to 7 fill only 4 to 6; without one the inset stays 0 and all five are
  // filled. A framed box 2 high has no interior and the loop does not run.
  for (int row = top + inset; row <= bottom - inset; ++row)
    for (int col = left + inset; col <= right - inset; ++col)
      screen.Put(row, col, Cell{kFillChar, innerAttr});
}

}  // namespace console
