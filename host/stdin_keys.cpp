// Byte-wise key input from standard input: raw, no-echo termios mode on a
// terminal (always restored), plain reads from a pipe or file.
#include "host/stdin_keys.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

namespace host {
namespace {

struct termios savedMode;
volatile sig_atomic_t rawActive = 0;
bool handlersInstalled = false;

constexpr int kRestoringSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[3];

// Restores the terminal, puts back whatever handled the signal before and
// raises it again, so the default action (or the program's own) still runs.
void RestoreOnSignal(int signal) {
  int savedErrno = errno;
  if (rawActive) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
    rawActive = 0;
  }
  for (int i = 0; i < 3; ++i)
    if (kRestoringSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
  raise(signal);
  errno = savedErrno;
}

void InstallHandlers() {
  if (handlersInstalled) return;
  handlersInstalled = true;
  std::atexit(RestoreInputMode);
  for (int i = 0; i < 3; ++i) {
    struct sigaction action {};
    action.sa_handler = RestoreOnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(kRestoringSignals[i], &action, &previousActions[i]);
    // A signal the program was started to ignore (nohup) stays ignored.
    if (previousActions[i].sa_handler == SIG_IGN) sigaction(kRestoringSignals[i], &previousActions[i], nullptr);
  }
}

}  // namespace

bool InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

// Signal keys stay on so Ctrl-C still interrupts; Enter arrives as CR, as
// a DOS keyboard gives it; output processing is left alone. Keys typed
// ahead are kept, as the DOS keyboard buffer keeps them.
void EnterRawInput() {
  if (rawActive || !InputIsTerminal()) return;
  if (tcgetattr(STDIN_FILENO, &savedMode) != 0) return;
  InstallHandlers();
  struct termios raw = savedMode;
  raw.c_lflag &= ~(ICANON | ECHO | ECHONL | IEXTEN);
  raw.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) rawActive = 1;
}

void RestoreInputMode() {
  if (!rawActive) return;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &savedMode);
  rawActive = 0;
}

int ReadInputByte() {
  unsigned char byte;
  for (;;) {
    ssize_t n = read(STDIN_FILENO, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

int ReadInputByteTimeout(int milliseconds) {
  if (milliseconds < 0) return ReadInputByte();
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  int remaining = milliseconds;
  for (;;) {
    struct pollfd input {STDIN_FILENO, POLLIN, 0};
    int ready = poll(&input, 1, remaining);
    if (ready > 0) return ReadInputByte();
    if (ready == 0) return -2;
    if (errno != EINTR) return -1;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long elapsed = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    remaining = elapsed >= milliseconds ? 0 : milliseconds - static_cast<int>(elapsed);
  }
}

}  // namespace host
