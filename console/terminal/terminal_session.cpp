// The terminal session: /dev/tty in the host's raw mode, the alternate
// screen, frames, and restoring the terminal through the exit chain. The
// signals that touch the terminal are the host's; it is told which bytes
// leave and re-enter the full screen.
#include "console/terminal/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "host/environment.h"
#include "host/exit_chain.h"
#include "host/raw_keys.h"

namespace console {
namespace {

constexpr char kLeaveFullScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr char kEnterFullScreen[] = "\x1b[?1049h\x1b[?25l";
constexpr char kResetLine[] = "\x1b[0m\x1b[?25h";

bool sessionOpen = false;  // one session at a time

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    bytes.remove_prefix(size_t(done));
  }
}

// NO_COLOR, or a terminal type that has no colours, means monochrome.
bool TerminalHasColour() {
  if (!host::GetEnvironment("NO_COLOR").empty()) return false;
  std::string term = host::GetEnvironment("TERM");
  if (term.empty() || term == "dumb" || term.starts_with("vt")) return false;
  return !term.ends_with("-m") && !term.ends_with("-mono");
}

winsize WindowSize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    size.ws_row = 25;
    size.ws_col = 80;
  }
  return size;
}

}  // namespace

// Terminal types that are known not to place the cursor: no full screen there.
bool TerminalAddressesCursor() {
  const std::string term = host::GetEnvironment("TERM");
  return !term.empty() && term != "dumb" && term != "unknown";
}

std::unique_ptr<TerminalSession> TerminalSession::Open() {
  if (sessionOpen) return nullptr;
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (!host::EnterRawInput(fd)) {
    close(fd);
    return nullptr;
  }
  // A terminal that cannot place the cursor is sent no escape sequence at all.
  host::SetTerminalScreenBytes("", TerminalAddressesCursor() ? kResetLine : "");
  sessionOpen = true;
  return std::unique_ptr<TerminalSession>(new TerminalSession(fd, TerminalHasColour()));
}

// Registered after raw mode, so it runs before the host's own restore.
TerminalSession::TerminalSession(int fd, bool colour)
    : fd_(fd),
      colour_(colour),
      addressesCursor_(TerminalAddressesCursor()),
      writer_(colour),
      exitProcedure_(host::AddExitProcedure([this] { Restore(); })) {}

TerminalSession::~TerminalSession() {
  host::RemoveExitProcedure(exitProcedure_);
  Restore();
  close(fd_);
  sessionOpen = false;
}

// The lines printed while the full screen was up go to the normal screen.
void TerminalSession::Restore() {
  host::LeaveRawInput();
  fullScreen_ = false;
  if (!transcript_.empty()) {
    WriteAll(STDOUT_FILENO, transcript_);
    transcript_.clear();
  }
}

int TerminalSession::Rows() const { return WindowSize(fd_).ws_row; }
int TerminalSession::Cols() const { return WindowSize(fd_).ws_col; }

void TerminalSession::EnterFullScreen() {
  if (fullScreen_) return;
  fullScreen_ = true;
  host::SetTerminalScreenBytes(kEnterFullScreen, kLeaveFullScreen);
  Write(kEnterFullScreen);
  writer_.Invalidate();
}

bool TerminalSession::FullScreen() const { return fullScreen_; }

// Nothing is drawn while the terminal is given back (stopped, or continued
// in the background); taking it back asks for a whole new frame.
void TerminalSession::Render(const Screen& screen) {
  if (!host::RawInputHeld()) return;
  if (host::TakeTerminalChanged()) writer_.Invalidate();
  winsize size = WindowSize(fd_);
  // Never drawn cut off: a terminal smaller than the model shows the notice
  // until it is made large enough.
  if (size.ws_row < screen.Rows() || size.ws_col < screen.Cols())
    Write(writer_.SizeNotice(screen, size.ws_row, size.ws_col));
  else
    Write(writer_.Frame(screen, size.ws_row, size.ws_col));
}

void TerminalSession::Bell() { Write("\a"); }

void TerminalSession::Write(std::string_view bytes) { WriteAll(fd_, bytes); }

}  // namespace console
