// The screen model: rows x columns of cells (a code page 437 character and an
// attribute), the cursor, the normal attribute and the console text window.
#pragma once
#include <cstdint>
#include <vector>

namespace console {

using Attr = uint8_t;

struct Cell {
  uint8_t ch = ' ';
  Attr attr = 7;
  bool operator==(const Cell&) const = default;
};

// A rectangle of screen rows and columns, 1-based and inclusive.
struct Rect {
  int top = 1, left = 1, bottom = 0, right = 0;
  int Height() const { return bottom - top + 1; }
  int Width() const { return right - left + 1; }
  bool Empty() const { return bottom < top || right < left; }
  bool operator==(const Rect&) const = default;
};

// Cursor shapes: start/end scan lines; bit 0x2000 set means hidden.
constexpr uint16_t kColourCursor = 0x0607;
constexpr uint16_t kMonoCursor = 0x0C0D;
constexpr uint16_t kHiddenCursorBit = 0x2000;

class Screen {
 public:
  Screen(int rows, int cols);

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // Keeps what fits at the top left; new cells are blank in the normal attribute.
  void Resize(int rows, int cols);

  bool Contains(int row, int col) const {
    return row >= 1 && row <= rows_ && col >= 1 && col <= cols_;
  }
  // A cell outside the screen reads as a blank in attribute 0.
  Cell At(int row, int col) const;
  // Writes outside the screen are dropped.
  void Put(int row, int col, Cell cell);
  // The rectangle cut to the screen.
  Rect Clip(Rect rect) const;
  Rect Whole() const { return Rect{1, 1, rows_, cols_}; }
  // Moves the area's contents up by `lines` (down when negative); the rows
  // that come free are blanks in `attr`.
  void Scroll(Rect area, int lines, Attr attr);

  // Set by every Put; the console uses it to see that the screen is in use.
  bool Used() const { return used_; }
  void SetUsed(bool used) { used_ = used; }

  int cursorRow = 1, cursorCol = 1;
  uint16_t cursorShape = kColourCursor;
  Attr normalAttr = 7;
  Rect textWindow;

 private:
  int rows_, cols_;
  std::vector<Cell> cells_;
  bool used_ = false;
};

}  // namespace console
