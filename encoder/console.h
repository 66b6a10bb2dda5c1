// Console text of a run: written straight to standard output as it is
// produced, so nothing is pending when the program ends at once.
#pragma once
#include <string_view>

namespace kd {

class Console {
 public:
  // fd -1 discards everything (used where no one reads the text).
  explicit Console(int fd = 1) : fd_(fd) {}
  void Write(std::string_view text);
  void Line(std::string_view text);  // text and CR LF
  void NewLine() { Write("\r\n"); }

 private:
  int fd_;
};

}  // namespace kd
