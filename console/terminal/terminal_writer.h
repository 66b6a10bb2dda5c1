// Turns the screen model into the escape sequences that bring a terminal up
// to date: only cells that changed since the last frame are written.
#pragma once
#include <string>
#include <vector>

#include "console/screen.h"

namespace console {

class TerminalWriter {
 public:
  explicit TerminalWriter(bool colour) : colour_(colour) {}
  // The output for the next frame on a terminal of the given size (the model
  // is cut to it; a terminal larger than the model shows blanks beyond, in
  // the normal attribute).
  std::string Frame(const Screen& screen, int terminalRows, int terminalCols);
  // Instead of a frame, on a terminal smaller than the model: the size
  // notice alone on a cleared screen (once per size); the next frame redraws
  // everything.
  std::string SizeNotice(const Screen& screen, int terminalRows, int terminalCols);
  // The next frame clears the terminal and draws every cell.
  void Invalidate() {
    valid_ = false;
    noticeRows_ = noticeCols_ = 0;
  }
  // SGR sequence for an attribute: DOS colours, or bold/reverse in monochrome.
  std::string AttributeSequence(Attr attr) const;

 private:
  std::string Margins(const Screen& screen);

  bool colour_;
  bool valid_ = false;
  int rows_ = 0, cols_ = 0;  // the part of the model shown
  int terminalRows_ = 0, terminalCols_ = 0;
  int noticeRows_ = 0, noticeCols_ = 0;  // the size the notice shows, 0 when none
  std::vector<Cell> shown_;
  int lastAttr_ = -1;
  int cursorShown_ = -1;  // unknown at first
  int cursorRow_ = 0, cursorCol_ = 0;
};

// "terminal is W x H; needs at least 80 x 25" (the model's size).
std::string SizeNoticeText(const Screen& screen, int terminalRows, int terminalCols);

}  // namespace console
