// Drawing and pressing buttons.
#include "console/buttons.h"

#include "console/panels.h"
#include "console/saved_rect.h"
#include "console/screen_write.h"
#include "console/sound.h"
#include "console/window_stack.h"

namespace console {
namespace {

// Draws a button either as a framed panel three rows high or as one row of text with a half-block
// shadow beside and below it. A press draws the pushed-in look over the button, waits, and puts
// the earlier rows back, so the caller need not redraw.
constexpr uint8_t kUpperHalf = 0xDF, kLowerHalf = 0xDC;

Attr BlackOnBackground(const Console& con, int row, int col) {
  return Attr(AttrAt(con, row, col) & 0x70);
}

// The shadow of a kind-0 or kind-7 button: "▀" beside the text, "▄" under it.
void DrawHalfBlockShadow(Console& con, const Button& b, int col, bool blank) {
  const bool left = b.kind == kButtonShadowLeft;
  // With the text in columns 10 to 15, a right shadow takes column 16 beside it and 11 to 16
  // below; a left one takes column 9 and 9 to 14.
  const int side = left ? col - 1 : col + b.width;
  const int underFirst = left ? col - 1 : col + 1;
  auto put = [&](int row, int c, uint8_t ch) {
    con.screen.Put(row, c, Cell{blank ? uint8_t(' ') : ch, BlackOnBackground(con, row, c)});
  };
  put(b.row, side, kUpperHalf);
  for (int c = underFirst; c < underFirst + b.width; ++c) put(b.row + 1, c, kLowerHalf);
}

}  // namespace

Button MakeButton(int row, int col, Attr plainAttr, Attr markAttr, int kind, std::string text) {
  // Measured before the text is moved into the button.
  int width = MarkupWidth(text);
  return Button{row, col, plainAttr, markAttr, width, kind, std::move(text)};
}

void DrawButton(Console& con, const Button& b) {
  if (b.kind == kButtonPanel) {
    DrawPanel(con, b.row, b.col, 3, b.width + 4, b.plainAttr, kFrameSingle, kEffectNone, kPanelRaised);
    WriteMarkup(con, b.row + 1, b.col + 2, b.markAttr, b.plainAttr, b.text);
    return;
  }
  WriteMarkup(con, b.row, b.col, b.markAttr, b.plainAttr, b.text);
  DrawHalfBlockShadow(con, b, b.col, false);
}

void PressButton(Console& con, const Button& b) {
  const int rows = b.kind == kButtonPanel ? 3 : 2;
  std::vector<CellBytes> saved;
  // Saved before anything is drawn, since these rows are what the button returns to.
  for (int r = 0; r < rows; ++r) saved.push_back(SaveRow(con, b.row + r));
  if (b.kind == kButtonPanel) {
    DrawPanel(con, b.row, b.col, 3, b.width + 4, b.plainAttr, kFrameSingle, kEffectNone, kPanelSunken);
    WriteMarkup(con, b.row + 1, b.col + 2, b.markAttr, b.plainAttr, b.text);
  } else {
    // The shadow's cells go blank and the text moves one column into it.
    DrawHalfBlockShadow(con, b, b.col, true);
    // The shadow is blanked before the text is written, because the shifted text covers the side
    // cell; the other order would erase its outer character.
    const int shift = b.kind == kButtonShadowLeft ? -1 : 1;
    // Moving right from column 10 frees column 10; moving left with width 6 frees column 15.
    const int vacated = shift > 0 ? b.col : b.col + b.width - 1;
    con.screen.Put(b.row, vacated, Cell{' ', BlackOnBackground(con, b.row, vacated)});
    WriteMarkup(con, b.row, b.col + shift, b.markAttr, b.plainAttr, b.text);
  }
  Delay(con, kButtonPressMs);
  for (int r = 0; r < rows; ++r) RestoreRow(con, b.row + r, saved[size_t(r)]);
}

}  // namespace console
