// Text with ANSI console escape sequences shown in the console text window,
// as an ANSI console driver shows it: cursor positions and moves, clearing,
// saving and restoring the cursor, and colour (the normal attribute changes).
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

class AnsiWriter {
 public:
  explicit AnsiWriter(Console& con) : con_(con) {}
  // A sequence split between calls is completed by the next call.
  void Write(std::string_view text);

 private:
  void Perform(char command, std::string_view parameters);
  void SetAttributes(std::string_view parameters);
  // Blanks columns first..last of a row (the cursor's row) in the normal attribute.
  void EraseRow(int row, int first, int last);
  void EraseRow(int first, int last);

  Console& con_;
  std::string pending_;  // an escape sequence not yet complete
  int savedRow_ = 1, savedCol_ = 1;
};

}  // namespace console
