// The console text of a run: written straight to standard output as it is
// produced, so nothing is pending when the program ends at once.
#pragma once
#include <string_view>

namespace kd {

class RunText {
 public:
  // fd -1 discards everything (used where no one reads the text).
  explicit RunText(int fd = 1) : fd_(fd) {}
  void Write(std::string_view text);
  void Line(std::string_view text);  // text and CR LF
  void NewLine() { Write("\r\n"); }
  // Starts a question with its text. When the keys come from the terminal
  // but the console text does not go there, the question, the echo of its
  // answer and the line end after it are also shown on the terminal, so
  // that the person answering sees what is asked. The question is open
  // until a write that ends a line.
  void Question(std::string_view text, bool keysFromTerminal);

 private:
  int fd_;
  int terminalFd_ = -1;  // the terminal the questions are shown on besides fd_
  bool mirroring_ = false;
};

// Ends the line of the open question on the terminal that shows it, if any,
// so that whatever follows (the shell's prompt after Ctrl-C) starts on a
// line of its own. Async-signal-safe.
void EndQuestionLine();

}  // namespace kd
