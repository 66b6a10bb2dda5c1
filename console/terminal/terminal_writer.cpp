// Diff-based frame output: cursor moves, SGR attributes and UTF-8 glyphs.
#include "console/terminal/terminal_writer.h"

#include <algorithm>

#include "console/cp437_unicode.h"

namespace console {
namespace {

// DOS colour numbers (blue = 1, red = 4) in ANSI order (red = 1, blue = 4).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// How light each DOS colour looks on a monochrome display (0.30 R + 0.59 G
// + 0.11 B of its VGA colour), so that dark-on-light can be told apart.
constexpr int kGreyLevel[16] = {0, 19, 100, 119, 51, 70, 101, 170, 85, 104, 185, 204, 136, 155, 236, 255};
constexpr int kDarkGrey = 8;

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
    // As a monochrome display shows them: bright text bold, dark grey dim,
    // and reverse only where the text is darker than its background, so a
    // field (black on grey) stays distinct from a window (white on blue).
    if (fg == kDarkGrey) sgr += ";2";
    else if (fg > kDarkGrey) sgr += ";1";
    if (kGreyLevel[bg] > kGreyLevel[fg]) sgr += ";7";
  }
  if (blink) sgr += ";5";
  return sgr + "m";
}

std::string TerminalWriter::Frame(const Screen& screen, int terminalRows, int terminalCols) {
  std::string out;
  const int rows = std::min(screen.Rows(), terminalRows);
  const int cols = std::min(screen.Cols(), terminalCols);
  std::vector<bool> known(size_t(rows) * cols, valid_);
  noticeRows_ = noticeCols_ = 0;
  if (!valid_ || rows != rows_ || cols != cols_ || terminalRows != terminalRows_ ||
      terminalCols != terminalCols_) {
    out += "\x1b[0m\x1b[2J";
    lastAttr_ = -1;
    shown_.assign(size_t(rows) * cols, Cell{});
    known.assign(known.size(), false);
    rows_ = rows;
    cols_ = cols;
    terminalRows_ = terminalRows;
    terminalCols_ = terminalCols;
    valid_ = true;
    out += Margins(screen);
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

// A terminal larger than the model shows the normal attribute beyond it, as
// the screen's own blank cells would be, not the terminal's default colour.
std::string TerminalWriter::Margins(const Screen& screen) {
  std::string out;
  const auto blanks = [&](int row, int col, int count) {
    if (count <= 0) return;
    if (lastAttr_ != screen.normalAttr) {
      out += AttributeSequence(screen.normalAttr);
      lastAttr_ = screen.normalAttr;
    }
    out += MoveTo(row, col) + std::string(size_t(count), ' ');
  };
  for (int r = 1; r <= rows_; ++r) blanks(r, cols_ + 1, terminalCols_ - cols_);
  for (int r = rows_ + 1; r <= terminalRows_; ++r) blanks(r, 1, terminalCols_);
  return out;
}

std::string TerminalWriter::SizeNotice(const Screen& screen, int terminalRows, int terminalCols) {
  if (noticeRows_ == terminalRows && noticeCols_ == terminalCols) return "";
  noticeRows_ = terminalRows;
  noticeCols_ = terminalCols;
  valid_ = false;
  lastAttr_ = -1;
  cursorShown_ = 0;
  return "\x1b[0m\x1b[2J\x1b[?25l\x1b[1;1H" + SizeNoticeText(screen, terminalRows, terminalCols);
}

std::string SizeNoticeText(const Screen& screen, int terminalRows, int terminalCols) {
  return "terminal is " + std::to_string(terminalCols) + " x " + std::to_string(terminalRows) +
         "; needs at least " + std::to_string(screen.Cols()) + " x " + std::to_string(screen.Rows());
}

}  // namespace console
