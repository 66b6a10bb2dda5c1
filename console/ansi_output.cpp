// The ANSI sequences an ANSI console driver knows, with the erase forms
// that ANSI art also uses: CUU/CUD/CUF/CUB, CUP/HVP, ED 0/1/2, EL 0/1/2,
// SCP/RCP and SGR; other sequences are dropped.
#include "console/ansi_output.h"

#include <algorithm>
#include <vector>

#include "console/teletype.h"

namespace console {
namespace {

// Splits incoming text into plain runs, which go to the teletype, and escape sequences, which act
// on the screen's cursor, cells and normal attribute. Plain text is written out before a sequence
// begins, so everything lands in the order it came. An unfinished sequence stays in pending_
// between calls. Cursor moves are held inside the text window.
constexpr char kEsc = '\x1b';
// ANSI colour numbers (red = 1, blue = 4) as DOS colours (blue = 1, red = 4).
constexpr int kDosColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The result has at least one element, so n[0] can be read without a test. An empty field counts
// as 0 and characters other than digits and semicolons are skipped: ";7" gives 0 and 7. The cap at
// 9999 keeps long digit strings from overflowing.
std::vector<int> Numbers(std::string_view parameters) {
  std::vector<int> numbers{0};
  for (char c : parameters) {
    if (c == ';') numbers.push_back(0);
    else if (c >= '0' && c <= '9') numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
  }
  return numbers;
}

}  // namespace

void AnsiWriter::Write(std::string_view text) {
  std::string plain;
  auto flush = [&] {
    Teletype(con_.screen, plain);
    plain.clear();
  };
  for (char c : text) {
    if (pending_.empty() && c != kEsc) {
      plain += c;
      continue;
    }
    // Text before the escape must be shown first, or it would appear at the position or in the
    // colour the sequence sets.
    if (pending_.empty()) flush();
    pending_ += c;
    if (pending_.size() == 2 && c != '[') {  // not a control sequence: shown as it is
      plain = pending_;
      pending_.clear();
      continue;
    }
    // The size test keeps the "[" itself, which lies in the same range, from ending the sequence.
    // For ESC "[12;5H", 7 characters long, the parameters are the 4 characters "12;5".
    if (pending_.size() > 2 && c >= 0x40 && c <= 0x7E) {
      Perform(c, std::string_view(pending_).substr(2, pending_.size() - 3));
      pending_.clear();
    } else if (pending_.size() > 64) {
      pending_.clear();  // runaway sequence
    }
  }
  flush();
}

void AnsiWriter::EraseRow(int row, int first, int last) {
  for (int col = first; col <= last; ++col) con_.screen.Put(row, col, Cell{' ', con_.screen.normalAttr});
}

void AnsiWriter::EraseRow(int first, int last) { EraseRow(con_.screen.cursorRow, first, last); }

void AnsiWriter::Perform(char command, std::string_view parameters) {
  Screen& screen = con_.screen;
  const Rect& window = screen.textWindow;
  const std::vector<int> n = Numbers(parameters);
  // A missing or zero count moves by one.
  const int count = std::max(1, n[0]);
  auto place = [&](int row, int col) {
    screen.cursorRow = std::clamp(row, window.top, window.bottom);
    screen.cursorCol = std::clamp(col, window.left, window.right);
  };
  switch (command) {
    case 'A': place(screen.cursorRow - count, screen.cursorCol); break;
    case 'B': place(screen.cursorRow + count, screen.cursorCol); break;
    case 'C': place(screen.cursorRow, screen.cursorCol + count); break;
    case 'D': place(screen.cursorRow, screen.cursorCol - count); break;
    case 'H': case 'f':
      // Positions count from 1 inside the window: with window.top at 3, row 5 becomes screen row
      // 7. The column may be absent, so the size is tested first.
      place(window.top + std::max(1, n[0]) - 1,
            window.left + std::max(1, n.size() > 1 ? n[1] : 1) - 1);
      break;
    case 'J':
      if (n[0] == 2) {
        screen.Scroll(window, window.Height(), screen.normalAttr);
        place(window.top, window.left);
      } else if (n[0] == 0) {
        EraseRow(screen.cursorCol, window.right);
        for (int row = screen.cursorRow + 1; row <= window.bottom; ++row) EraseRow(row, window.left, window.right);
      } else if (n[0] == 1) {
        for (int row = window.top; row < screen.cursorRow; ++row) EraseRow(row, window.left, window.right);
        EraseRow(window.left, screen.cursorCol);
      }
      break;
    case 'K':
      if (n[0] == 0) EraseRow(screen.cursorCol, window.right);
      else if (n[0] == 1) EraseRow(window.left, screen.cursorCol);
      else if (n[0] == 2) EraseRow(window.left, window.right);
      break;
    // Kept as screen positions and clamped again on restoring, in case the window has changed
    // since.
    case 's': savedRow_ = screen.cursorRow; savedCol_ = screen.cursorCol; break;
    case 'u': place(savedRow_, savedCol_); break;
    case 'm': SetAttributes(parameters); break;
    default: break;
  }
}

void AnsiWriter::SetAttributes(std::string_view parameters) {
  Attr& attr = con_.screen.normalAttr;
  // Codes apply from left to right, each on the result of the last: "0;1;31" gives 7, then 0x0F,
  // then 0x0C. Empty parameters read as a single 0 and so reset the attribute.
  for (int code : Numbers(parameters)) {
    if (code == 0) attr = 7;
    else if (code == 1) attr |= 0x08;
    else if (code == 5) attr |= 0x80;
    else if (code == 7) attr = Attr((attr & 0x88) | (attr & 0x07) << 4 | (attr >> 4 & 0x07));
    else if (code == 8) attr = Attr((attr & 0xF0) | (attr >> 4 & 0x07));
    else if (code >= 30 && code <= 37) attr = Attr((attr & 0xF8) | kDosColour[code - 30]);
    else if (code >= 40 && code <= 47) attr = Attr((attr & 0x8F) | kDosColour[code - 40] << 4);
  }
}

}  // namespace console
