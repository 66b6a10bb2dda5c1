// Unbuffered console writes; a broken standard output does not stop the
// run, so its files are still finished, but it sets the exit code.
// Questions can also show on the terminal.
#include "kd5817/run_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "host/standard_output.h"

namespace kd {
namespace {

// Where the open question shows, -1 when none does: read by Ctrl-C's handler.
volatile sig_atomic_t questionTerminal = -1;

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (fd == STDOUT_FILENO) host::NoteStandardOutputFailure(written < 0 ? errno : 0);
      return;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace

void RunText::Write(std::string_view text) {
  if (fd_ < 0) return;
  WriteAll(fd_, text);
  if (mirroring_) WriteAll(terminalFd_, text);
  if (text.ends_with("\r\n")) {
    mirroring_ = false;
    questionTerminal = -1;
  }
}

void RunText::Line(std::string_view text) {
  Write(text);
  NewLine();
}

void RunText::Question(std::string_view text, bool keysFromTerminal) {
  if (fd_ >= 0 && isatty(fd_)) {
    questionTerminal = fd_;
  } else if (fd_ >= 0 && keysFromTerminal) {
    if (terminalFd_ < 0) terminalFd_ = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    mirroring_ = terminalFd_ >= 0;
    questionTerminal = terminalFd_;
  }
  Write(text);
}

void EndQuestionLine() {
  const int fd = questionTerminal;
  if (fd < 0) return;
  const char lineEnd[] = "\r\n";
  ssize_t ignored = ::write(fd, lineEnd, 2);
  (void)ignored;
  questionTerminal = -1;
}

}  // namespace kd
