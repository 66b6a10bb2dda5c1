// Raw terminal input and its signals. The saved and raw modes live in one
// file-level record because the Ctrl-Z, continue and resize handlers and the
// fatal-signal restore need them; those use only tcsetattr, tcgetpgrp,
// getpgrp, write, sigaction, pthread_sigmask and raise (async-signal-safe).
#include "host/raw_keys.h"

#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "host/exit_chain.h"
#include "host/stop_signals.h"

namespace host {
namespace {

constexpr size_t kScreenBytes = 64;

struct RawTerminal {
  int fd = -1;  // the terminal raw mode is wanted on, -1 for none
  termios saved{};
  termios raw{};
  volatile sig_atomic_t held = 0;     // raw mode applied now
  volatile sig_atomic_t changed = 0;  // resized, or taken back after a stop
  char enter[kScreenBytes]{};
  char leave[kScreenBytes]{};
  volatile sig_atomic_t enterLength = 0;
  volatile sig_atomic_t leaveLength = 0;
  int exitProcedure = 0;
  bool handlersInstalled = false;
};
RawTerminal terminal;

void WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t done = write(fd, bytes, count);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    bytes += done;
    count -= size_t(done);
  }
}

// A process in the background that changes the terminal's modes is sent
// SIGTTOU and stops; with SIGTTOU blocked the call just proceeds.
void SetModeWithoutStopping(const termios& mode) {
  sigset_t ttou, previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &ttou, &previous);
  tcsetattr(terminal.fd, TCSANOW, &mode);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void GiveBack() {
  if (terminal.fd < 0 || !terminal.held) return;
  WriteAll(terminal.fd, terminal.leave, size_t(terminal.leaveLength));
  SetModeWithoutStopping(terminal.saved);
  terminal.held = 0;
}

bool InForeground() { return tcgetpgrp(terminal.fd) == getpgrp(); }

void TakeBack() {
  if (terminal.fd < 0 || terminal.held || !InForeground()) return;
  SetModeWithoutStopping(terminal.raw);
  WriteAll(terminal.fd, terminal.enter, size_t(terminal.enterLength));
  terminal.held = 1;
  terminal.changed = 1;
}

void OnStop(int) {
  const int savedErrno = errno;
  GiveBack();
  // Stop now with the default action; this handler is back once continued.
  struct sigaction standard {}, mine {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGTSTP, &standard, &mine);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &mine, nullptr);
  TakeBack();
  errno = savedErrno;
}

// Also after a stop by SIGSTOP or SIGTTIN, which no handler sees.
void OnContinue(int) {
  const int savedErrno = errno;
  TakeBack();
  errno = savedErrno;
}

void OnResize(int) { terminal.changed = 1; }

void InstallJobHandlers() {
  if (terminal.handlersInstalled) return;
  terminal.handlersInstalled = true;
  const std::pair<int, void (*)(int)> handlers[] = {{SIGTSTP, OnStop}, {SIGCONT, OnContinue}, {SIGWINCH, OnResize}};
  for (auto [signal, handler] : handlers) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a stop or a resize is no error for the call it meets
    sigaction(signal, &action, nullptr);
  }
}

void CopyScreenBytes(std::string_view bytes, char* into, volatile sig_atomic_t& length) {
  length = 0;  // a handler in between writes nothing rather than half
  const size_t count = std::min(bytes.size(), kScreenBytes);
  std::memcpy(into, bytes.data(), count);
  length = sig_atomic_t(count);
}

}  // namespace

bool IsTerminal(int fd) { return isatty(fd) == 1; }

bool EnterRawInput(int fd) {
  if (terminal.fd >= 0 || !IsTerminal(fd)) return false;
  termios saved;
  if (tcgetattr(fd, &saved) != 0) return false;
  InstallSignalPath();
  InstallJobHandlers();
  terminal.saved = saved;
  terminal.raw = saved;
  terminal.raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ECHONL | IEXTEN);
  terminal.raw.c_iflag &= ~tcflag_t(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  terminal.raw.c_cc[VMIN] = 1;
  terminal.raw.c_cc[VTIME] = 0;
  terminal.enterLength = 0;
  terminal.leaveLength = 0;
  terminal.changed = 0;
  terminal.fd = fd;
  // A program started in the background stops here, as any job that wants
  // the terminal does, and goes on once brought to the foreground.
  while (tcsetattr(fd, TCSANOW, &terminal.raw) != 0 && errno == EINTR) {
  }
  terminal.held = 1;
  SetTerminalRestore(GiveBack);
  terminal.exitProcedure = AddExitProcedure(LeaveRawInput);
  return true;
}

void LeaveRawInput() {
  if (terminal.fd < 0) return;
  GiveBack();
  SetTerminalRestore(nullptr);
  RemoveExitProcedure(terminal.exitProcedure);
  terminal.fd = -1;
}

bool RawInputHeld() { return terminal.fd >= 0 && terminal.held; }

void SetTerminalScreenBytes(std::string_view enter, std::string_view leave) {
  CopyScreenBytes(enter, terminal.enter, terminal.enterLength);
  CopyScreenBytes(leave, terminal.leave, terminal.leaveLength);
}

bool TakeTerminalChanged() {
  if (!terminal.changed) return false;
  terminal.changed = 0;
  return true;
}

int ReadKeyByte(int fd, int milliseconds) {
  for (;;) {
    ExitIfStopRequested();
    // While the chain runs the stop pipe stays readable: leave it out then.
    pollfd waits[2] = {{fd, POLLIN, 0}, {ExitChainRunning() ? -1 : StopSignalDescriptor(), POLLIN, 0}};
    const int ready = poll(waits, 2, milliseconds);
    if (ready < 0) {
      if (errno != EINTR) return kKeyEnd;
      if (milliseconds == kWaitForever) continue;
      ExitIfStopRequested();
      return kKeyTimeout;
    }
    if (waits[0].revents == 0) {
      if (ready == 0) return kKeyTimeout;
      continue;  // the stop pipe: acted on at the top
    }
    unsigned char byte;
    ssize_t got;
    do got = read(fd, &byte, 1);
    while (got < 0 && errno == EINTR && !StopPending());
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR) continue;  // a stop: acted on at the top
    return kKeyEnd;
  }
}

}  // namespace host
