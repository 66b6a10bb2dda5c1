// Signal handlers of the process and the stop point that acts on them.
//
// A stop signal only records itself and writes one byte to a self-pipe: the
// exit chain's procedures close files, erase work files and print, none of
// which is async-signal-safe, so the chain runs later on the program's own
// stack, at a stop point. Key waits poll the pipe beside their input (a
// signal that comes between their check and their wait still wakes them),
// and the file layer's loops fail while a stop is pending so that a long
// operation takes its own abort path first. A fatal signal cannot wait for a
// stop point: its handler runs the prepared last-resort clean-up instead
// (host/fatal_cleanup.h). What runs inside a handler is write, tcsetattr
// (the terminal restore), the clean-up's file system calls, sigaction,
// pthread_sigmask, raise and _exit, all async-signal-safe.
#include "host/stop_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "host/exit_chain.h"
#include "host/fatal_cleanup.h"

namespace host {
namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

volatile sig_atomic_t pendingSignal = 0;
volatile sig_atomic_t interruptExitCode = -1;
volatile sig_atomic_t fatalHandled = 0;
void (*volatile lastWordsOnInterrupt)() = nullptr;
void (*volatile fatalReporter)(int) = nullptr;
void (*volatile terminalRestore)() = nullptr;
int stopPipe[2] = {-1, -1};
bool installed = false;

void RestoreTerminal() {
  if (auto restore = terminalRestore) restore();
}

// Ends the process with the signal's default action.
[[noreturn]] void DieBy(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);  // not reached: the default action of these signals ends the process
}

void OnStopSignal(int signal) {
  const int savedErrno = errno;
  if (signal == SIGINT && interruptExitCode >= 0) {
    RestoreTerminal();
    if (auto lastWords = lastWordsOnInterrupt) lastWords();
    _exit(interruptExitCode);
  }
  // A second stop while the first is still on its way: the program has not
  // reached a stop point, or its chain hangs; end now with what is safe here.
  if (pendingSignal != 0) {
    RestoreTerminal();
    DieBy(signal);
  }
  pendingSignal = signal;
  const char wake = 1;
  ssize_t ignored = write(stopPipe[1], &wake, 1);
  (void)ignored;
  errno = savedErrno;
}

// A second fatal signal of another kind while the first is handled (its own
// kind is blocked) ends the process at once rather than redo the work.
void OnFatalSignal(int signal) {
  if (fatalHandled == 0) {
    fatalHandled = 1;
    RestoreTerminal();
    RunFatalCleanup();
    if (auto reporter = fatalReporter) reporter(signal);
  }
  DieBy(signal);
}

void Take(int signal, void (*handler)(int), const sigset_t& blocked) {
  struct sigaction previous {};
  sigaction(signal, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = blocked;
  // No SA_RESTART: a blocking call returns EINTR and its loop sees the stop.
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalPath() {
  if (installed) return;
  installed = true;
  RunChainOnReturnFromMain();  // a stop that meets the return from main still ends with its signal
  if (pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) stopPipe[0] = stopPipe[1] = -1;
  // Stop signals wait for each other's handler, so two at once are one stop
  // followed by a second.
  sigset_t stops;
  sigemptyset(&stops);
  for (int signal : kStopSignals) sigaddset(&stops, signal);
  for (int signal : kStopSignals) Take(signal, OnStopSignal, stops);
  sigset_t none;
  sigemptyset(&none);
  for (int signal : kFatalSignals) Take(signal, OnFatalSignal, none);
}

void IgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

bool StopPending() { return pendingSignal != 0 && !ExitChainRunning(); }

void ExitIfStopRequested() {
  if (pendingSignal == 0 || ExitChainRunning()) return;
  ExitProgram(128 + pendingSignal);  // ends with the signal itself once the chain has run
}

void EndIfStopPending() {
  const int signal = pendingSignal;
  if (signal == 0) return;
  std::fflush(nullptr);
  DieBy(signal);
}

int StopSignalDescriptor() { return stopPipe[0]; }

void EndAtOnceOnInterrupt(int exitCode, void (*lastWords)()) {
  lastWordsOnInterrupt = lastWords;
  interruptExitCode = exitCode;
}

void SetFatalSignalReporter(void (*reporter)(int signal)) { fatalReporter = reporter; }

void SetTerminalRestore(void (*restore)()) { terminalRestore = restore; }

}  // namespace host
