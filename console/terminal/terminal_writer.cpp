// Diff-based frame output: cursor moves, SGR attributes and UTF-8 glyphs.
#include "console/terminal/terminal_writer.h"

#include <algorithm>

#include "console/cp437_unicode.h"

namespace console {
namespace {

// DOS colour numbers (blue = 1, red = 4) in ANSI order (red = 1, blue = 4).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string MoveTo(int row, int col) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
}

}  // namespace

std::string TerminalWriter::AttributeSequence(Attr attr) const {
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  bool blink = attr & 0x80;
  std::string sgr = "\x1b[0";
  if (colour_) {
    sgr += ";" + std::to_string(fg < 8 ? 30 + kAnsiColour[fg] : 90 + kAnsiColour[fg - 8]);
    sgr += ";" + std::to_string(40 + kAnsiColour[bg]);
  } else {
    if (fg & 0x08) sgr += ";1";
    if (bg != 0) sgr += ";7";
  }
  if (blink) sgr += ";5";
  return sgr + "m";
}

std::string TerminalWriter::Frame(const Screen& screen, int terminalRows, int terminalCols) {
  std::string out;
  const int rows = std::min(screen.Rows(), terminalRows);
  const int cols = std::min(screen.Cols(), terminalCols);
  std::vector<bool> known(size_t(rows) * cols, valid_);
  if (!valid_ || rows != rows_ || cols != cols_) {
    out += "\x1b[0m\x1b[2J";
    lastAttr_ = -1;
    shown_.assign(size_t(rows) * cols, Cell{});
    known.assign(known.size(), false);
    rows_ = rows;
    cols_ = cols;
    valid_ = true;
  }
  int atRow = 0, atCol = 0;  // where the terminal's cursor is; 0 = unknown
  bool wroteCells = false;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      size_t index = size_t(r - 1) * cols + (c - 1);
      Cell cell = screen.At(r, c);
      if (known[index] && shown_[index] == cell) continue;
      wroteCells = true;
      if (cursorShown_ != 0) {
        out += "\x1b[?25l";
        cursorShown_ = 0;
      }
      if (atRow != r || atCol != c) out += MoveTo(r, c);
      if (cell.attr != lastAttr_) {
        out += AttributeSequence(cell.attr);
        lastAttr_ = cell.attr;
      }
      out += Cp437Glyph(cell.ch);
      shown_[index] = cell;
      atRow = r;
      atCol = c == cols ? 0 : c + 1;  // after the last column the position is pending
    }
  }
  bool visible = !(screen.cursorShape & kHiddenCursorBit) && screen.cursorRow <= rows &&
                 screen.cursorCol <= cols;
  if (visible) {
    bool moved = screen.cursorRow != cursorRow_ || screen.cursorCol != cursorCol_;
    if (wroteCells || moved || cursorShown_ != 1) out += MoveTo(screen.cursorRow, screen.cursorCol);
    cursorRow_ = screen.cursorRow;
    cursorCol_ = screen.cursorCol;
    if (cursorShown_ != 1) out += "\x1b[?25h";
    cursorShown_ = 1;
  } else if (cursorShown_ != 0) {
    out += "\x1b[?25l";
    cursorShown_ = 0;
  }
  return out;
}

}  // namespace console
