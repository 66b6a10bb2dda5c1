// Terminal modes and signal handling. The signal handlers need the saved
// terminal state, so it lives in one file-level record; everything else is
// in the session object.
#include "console/terminal/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "host/environment.h"

namespace console {
namespace {

constexpr char kLeaveFullScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
constexpr char kEnterFullScreen[] = "\x1b[?1049h\x1b[?25l";
constexpr char kResetLine[] = "\x1b[0m\x1b[?25h";
constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                 SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kJobSignals[] = {SIGTSTP, SIGCONT, SIGWINCH};

struct ActiveTerminal {
  int fd = -1;
  termios saved{};
  termios raw{};
  volatile sig_atomic_t fullScreen = 0;
  volatile sig_atomic_t repaint = 0;  // size changed or resumed: redraw everything
  volatile sig_atomic_t restored = 1;
  std::string* transcript = nullptr;  // the live session's, printed at exit
  // What the program had installed before, so that its own clean-up still runs.
  struct sigaction previous[NSIG]{};
};
ActiveTerminal active;

void WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t done = write(fd, bytes, count);
    if (done < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += done;
    count -= size_t(done);
  }
}

// Async-signal-safe: only write and tcsetattr.
void RestoreModes() {
  if (active.fd < 0 || active.restored) return;
  if (active.fullScreen) WriteAll(active.fd, kLeaveFullScreen, sizeof kLeaveFullScreen - 1);
  else WriteAll(active.fd, kResetLine, sizeof kResetLine - 1);
  tcsetattr(active.fd, TCSANOW, &active.saved);
  active.restored = 1;
}

void RestoreAtExit() {
  RestoreModes();
  if (active.transcript && !active.transcript->empty()) {
    WriteAll(STDOUT_FILENO, active.transcript->data(), active.transcript->size());
    active.transcript->clear();
  }
}

void ApplyModes() {
  if (active.fd < 0) return;
  tcsetattr(active.fd, TCSANOW, &active.raw);
  if (active.fullScreen) WriteAll(active.fd, kEnterFullScreen, sizeof kEnterFullScreen - 1);
  active.restored = 0;
  active.repaint = 1;
}

// The terminal first, then what was there before (the default action, or
// the program's own handler), delivered once this handler returns.
void OnFatalSignal(int signal) {
  RestoreModes();
  sigaction(signal, &active.previous[signal], nullptr);
  raise(signal);
}

void OnStop(int) {
  int savedErrno = errno;
  RestoreModes();
  // Stop now, with the default action: the signal is blocked while it is handled.
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  // Running again.
  std::signal(SIGTSTP, OnStop);
  ApplyModes();
  errno = savedErrno;
}

void OnContinue(int) {
  int savedErrno = errno;
  if (active.restored) ApplyModes();
  errno = savedErrno;
}

void OnResize(int) { active.repaint = 1; }

void InstallHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnFatalSignal;
  for (int signal : kFatalSignals) {
    sigaction(signal, nullptr, &active.previous[signal]);
    // A signal the program was started to ignore stays ignored.
    if (active.previous[signal].sa_handler != SIG_IGN) sigaction(signal, &action, nullptr);
  }
  action.sa_handler = OnStop;
  sigaction(SIGTSTP, &action, &active.previous[SIGTSTP]);
  action.sa_handler = OnContinue;
  sigaction(SIGCONT, &action, &active.previous[SIGCONT]);
  action.sa_handler = OnResize;
  sigaction(SIGWINCH, &action, &active.previous[SIGWINCH]);
}

void RemoveHandlers() {
  for (int signal : kFatalSignals) sigaction(signal, &active.previous[signal], nullptr);
  for (int signal : kJobSignals) sigaction(signal, &active.previous[signal], nullptr);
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

std::unique_ptr<TerminalSession> TerminalSession::Open() {
  if (active.fd >= 0) return nullptr;
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (tcgetattr(fd, &active.saved) != 0) {
    close(fd);
    return nullptr;
  }
  active.fd = fd;
  active.raw = active.saved;
  // Keys one at a time without echo; Ctrl-C and Ctrl-Z still signal, and
  // output keeps its line-end translation for the programs' plain lines.
  active.raw.c_lflag &= ~tcflag_t(ICANON | ECHO | IEXTEN);
  active.raw.c_iflag &= ~tcflag_t(IXON | ICRNL | INLCR | ISTRIP);
  active.raw.c_cc[VMIN] = 1;
  active.raw.c_cc[VTIME] = 0;
  active.fullScreen = 0;
  InstallHandlers();
  ApplyModes();
  static bool atExitInstalled = false;
  if (!atExitInstalled) std::atexit(RestoreAtExit);
  atExitInstalled = true;
  auto session = std::unique_ptr<TerminalSession>(new TerminalSession(fd, TerminalHasColour()));
  active.transcript = &session->transcript_;
  return session;
}

TerminalSession::TerminalSession(int fd, bool colour) : fd_(fd), colour_(colour), writer_(colour) {}

TerminalSession::~TerminalSession() {
  RestoreAtExit();
  RemoveHandlers();
  close(fd_);
  active.fd = -1;
  active.transcript = nullptr;
}

int TerminalSession::Rows() const { return WindowSize(fd_).ws_row; }
int TerminalSession::Cols() const { return WindowSize(fd_).ws_col; }

void TerminalSession::EnterFullScreen() {
  if (active.fullScreen) return;
  active.fullScreen = 1;
  Write(kEnterFullScreen);
  writer_.Invalidate();
}

bool TerminalSession::FullScreen() const { return active.fullScreen; }

void TerminalSession::Render(const Screen& screen) {
  if (active.repaint) {
    active.repaint = 0;
    writer_.Invalidate();
  }
  winsize size = WindowSize(fd_);
  Write(writer_.Frame(screen, size.ws_row, size.ws_col));
}

void TerminalSession::Bell() { Write("\a"); }

void TerminalSession::Write(std::string_view bytes) { WriteAll(fd_, bytes.data(), bytes.size()); }

}  // namespace console
