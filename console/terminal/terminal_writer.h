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
  // is cut to it; a terminal larger than the model shows blanks beyond).
  std::string Frame(const Screen& screen, int terminalRows, int terminalCols);
  // The next frame clears the terminal and draws every cell.
  void Invalidate() { valid_ = false; }
  // SGR sequence for an attribute: DOS colours, or bold/reverse in monochrome.
  std::string AttributeSequence(Attr attr) const;

 private:
  bool colour_;
  bool valid_ = false;
  int rows_ = 0, cols_ = 0;
  std::vector<Cell> shown_;
  int lastAttr_ = -1;
  int cursorShown_ = -1;  // unknown at first
  int cursorRow_ = 0, cursorCol_ = 0;
};

}  // namespace console
