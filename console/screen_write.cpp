// Writing text and attributes straight into the model.
#include "console/screen_write.h"

#include <algorithm>

namespace console {

// Puts text, fills and attribute changes into the screen model, leaving the terminal to a later
// frame. WriteAt turns the position into a running cell offset, so text wraps by itself: on 80
// columns, "AB" at row 1, column 80 puts B at row 2, column 1. WriteMarkup cuts its text at each
// "~" and hands the parts to WriteAt, and the rectangle functions clip first and then use Put.
void WriteAt(Console& con, int row, int col, Attr attr, std::string_view text) {
  Screen& screen = con.screen;
  if (row < 1 || col < 1) return;
  long offset = long(row - 1) * screen.Cols() + (col - 1);
  const long end = long(screen.Rows()) * screen.Cols();
  for (char c : text) {
    if (offset >= end) break;
    screen.Put(int(offset / screen.Cols()) + 1, int(offset % screen.Cols()) + 1,
               Cell{uint8_t(c), attr});
    ++offset;
  }
}

void WriteMarkup(Console& con, int row, int col, Attr markAttr, Attr plainAttr,
                 std::string_view text) {
  bool marked = false;
  int position = col;
  while (true) {
    size_t tilde = text.find('~');
    std::string_view part = text.substr(0, tilde);
    // The part is written before the end test so that the text after the last "~" is not lost.
    // "~R~ight" gives an empty plain part, a marked "R" and a plain "ight".
    WriteAt(con, row, position, marked ? markAttr : plainAttr, part);
    position += int(part.size());
    if (tilde == std::string_view::npos) break;
    text.remove_prefix(tilde + 1);
    marked = !marked;
  }
}

// "~R~ight" has 7 characters and 2 marks, so its width is 5.
int MarkupWidth(std::string_view text) {
  return int(text.size() - std::count(text.begin(), text.end(), '~'));
}

// The position is stored without a range check; Teletype clamps it to the text window before
// printing.
void GotoRC(Console& con, int row, int col) {
  con.screen.cursorRow = row;
  con.screen.cursorCol = col;
}

void FillRect(Console& con, int top, int left, int bottom, int right, Attr attr, uint8_t ch) {
  Rect area = con.screen.Clip(Rect{top, left, bottom, right});
  for (int row = area.top; row <= area.bottom; ++row)
    for (int col = area.left; col <= area.right; ++col) con.screen.Put(row, col, Cell{ch, attr});
  // The cursor moves even when the clipped area is empty.
  GotoRC(con, 1, 1);
}

// Keeps each character and, unlike FillRect, leaves the cursor where it is.
void PaintRect(Console& con, int top, int left, int bottom, int right, Attr attr) {
  Rect area = con.screen.Clip(Rect{top, left, bottom, right});
  for (int row = area.top; row <= area.bottom; ++row)
    for (int col = area.left; col <= area.right; ++col)
      con.screen.Put(row, col, Cell{con.screen.At(row, col).ch, attr});
}

Attr AttrAt(const Console& con, int row, int col) { return con.screen.At(row, col).attr; }

}  // namespace console
