// The screen model's cell storage, clipping and resizing.
#include "console/screen.h"

#include <algorithm>

namespace console {

// Stores the cells row by row in one vector, while callers use 1-based rows and columns. At and
// Put do the conversion and the bounds check, and Scroll works through them after Clip has cut its
// area. Resize rebuilds the vector and then brings the text window and cursor back inside the new
// size.
Screen::Screen(int rows, int cols) : rows_(rows), cols_(cols), cells_(size_t(rows) * cols) {
  textWindow = Whole();
}

void Screen::Resize(int rows, int cols) {
  std::vector<Cell> resized(size_t(rows) * cols, Cell{' ', normalAttr});
  // Old and new rows have different strides: going from 80 to 100 columns, the first cell of the
  // second row moves from index 80 to 100.
  for (int r = 0; r < std::min(rows, rows_); ++r)
    for (int c = 0; c < std::min(cols, cols_); ++c)
      resized[size_t(r) * cols + c] = cells_[size_t(r) * cols_ + c];
  cells_ = std::move(resized);
  rows_ = rows;
  cols_ = cols;
  // Clipping can only shrink the window, so one that covered 25 rows still covers 25 when the
  // screen grows to 50.
  textWindow = Clip(textWindow);
  if (textWindow.Empty()) textWindow = Whole();
  cursorRow = std::clamp(cursorRow, 1, rows_);
  cursorCol = std::clamp(cursorCol, 1, cols_);
}

Cell Screen::At(int row, int col) const {
  if (!Contains(row, col)) return Cell{' ', 0};
  return cells_[size_t(row - 1) * cols_ + (col - 1)];
}

void Screen::Put(int row, int col, Cell cell) {
  if (!Contains(row, col)) return;
  cells_[size_t(row - 1) * cols_ + (col - 1)] = cell;
  used_ = true;
}

// A rectangle wholly outside comes back Empty, with bottom below top or right below left, and
// loops over it do not run.
Rect Screen::Clip(Rect rect) const {
  rect.top = std::max(rect.top, 1);
  rect.left = std::max(rect.left, 1);
  rect.bottom = std::min(rect.bottom, rows_);
  rect.right = std::min(rect.right, cols_);
  return rect;
}

void Screen::Scroll(Rect area, int lines, Attr attr) {
  area = Clip(area);
  if (area.Empty() || lines == 0) return;
  const int height = area.Height();
  for (int i = 0; i < height; ++i) {
    // Rows are filled in the direction that reads each source before it is overwritten: scrolling
    // rows 1 to 25 up by 1 copies 2 to 1 first, and row 25 turns blank because 26 is outside.
    int row = lines > 0 ? area.top + i : area.bottom - i;
    int from = row + lines;
    for (int col = area.left; col <= area.right; ++col) {
      bool inside = from >= area.top && from <= area.bottom;
      Put(row, col, inside ? At(from, col) : Cell{' ', attr});
    }
  }
}

}  // namespace console
