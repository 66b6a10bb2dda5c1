// The real terminal behind /dev/tty: raw input, the alternate screen, frame
// output, size changes, and restoring the terminal however the program ends.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "console/screen.h"
#include "console/terminal/terminal_writer.h"

namespace console {

// False for a terminal type that cannot place the cursor (dumb, unknown, none).
bool TerminalAddressesCursor();

class TerminalSession {
 public:
  // Opens the controlling terminal and puts it into raw input mode; nothing
  // when there is none. One session at a time.
  static std::unique_ptr<TerminalSession> Open();
  ~TerminalSession();  // restores the terminal
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  int InputFd() const { return fd_; }
  bool Colour() const { return colour_; }
  // False for a terminal type that cannot place the cursor (dumb, unknown, none).
  bool AddressesCursor() const { return addressesCursor_; }
  int Rows() const;
  int Cols() const;

  void EnterFullScreen();
  bool FullScreen() const;
  // Brings the terminal up to the model (after a resize or resume: all of it).
  void Render(const Screen& screen);
  void Bell();
  // Text to print on the normal screen once the alternate screen is left.
  void AddTranscript(std::string_view utf8) { transcript_ += utf8; }

 private:
  TerminalSession(int fd, bool colour);
  void Write(std::string_view bytes);
  void Restore();

  int fd_;
  bool colour_;
  bool fullScreen_ = false;
  bool addressesCursor_;
  TerminalWriter writer_;
  std::string transcript_;
  int exitProcedure_;
};

}  // namespace console
