// Key bytes from standard input: plain reads from a pipe, raw no-echo mode
// on a terminal that is restored at exit and on a terminating signal.
#include "host/stdin_keys.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Runs `body` in a child whose standard input is the read end of a pipe fed
// with `input`; the child's report comes back through another pipe.
std::string RunWithPipedInput(const std::string& input, const std::function<std::string()>& body) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return "pipe failed";
  pid_t child = fork();
  if (child == 0) {
    dup2(in[0], STDIN_FILENO);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    std::string report = body();
    ssize_t ignored = write(out[1], report.data(), report.size());
    (void)ignored;
    _exit(0);
  }
  close(in[0]);
  close(out[1]);
  ssize_t ignored = write(in[1], input.data(), input.size());
  (void)ignored;
  close(in[1]);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  waitpid(child, nullptr, 0);
  return report;
}

TEST(StdinKeys, PipeGivesPlainBytesThenEndOfInput) {
  std::string report = RunWithPipedInput("y\r\x1b[A\xff", [] {
    std::string seen = host::InputIsTerminal() ? "tty " : "pipe ";
    host::EnterRawInput();  // no effect on a pipe
    for (int byte; (byte = host::ReadInputByte()) >= 0;) seen += std::to_string(byte) + " ";
    seen += std::to_string(host::ReadInputByte()) + " ";
    seen += std::to_string(host::ReadInputByteTimeout(50));
    return seen;
  });
  EXPECT_EQ(report, "pipe 121 13 27 91 65 255 -1 -1");
}

TEST(StdinKeys, TimeoutWithoutInputAndByteWhenOneArrives) {
  int in[2];
  ASSERT_EQ(pipe(in), 0);
  int saved = dup(STDIN_FILENO);
  dup2(in[0], STDIN_FILENO);
  EXPECT_EQ(host::ReadInputByteTimeout(30), -2);
  ASSERT_EQ(write(in[1], "k", 1), 1);
  EXPECT_EQ(host::ReadInputByteTimeout(1000), 'k');
  close(in[1]);
  EXPECT_EQ(host::ReadInputByteTimeout(1000), -1);
  dup2(saved, STDIN_FILENO);
  close(saved);
  close(in[0]);
}

// A child on a fresh pseudo-terminal enters raw mode, lets the parent look
// at the terminal, then ends the way `ending` says; the parent reports the
// terminal's local flags while raw and after the child is gone.
struct TerminalRun {
  tcflag_t during = 0, after = 0;
  int status = 0;
};

TerminalRun RunOnTerminal(void (*ending)()) {
  TerminalRun run;
  int toParent[2], toChild[2];
  if (pipe(toParent) != 0 || pipe(toChild) != 0) return run;
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child == 0) {
    host::EnterRawInput();
    char go;
    if (write(toParent[1], host::InputIsTerminal() ? "t" : "p", 1) != 1 || read(toChild[0], &go, 1) != 1) _exit(3);
    ending();
    _exit(4);  // not reached
  }
  char kind = 0;
  struct termios mode;
  if (read(toParent[0], &kind, 1) == 1 && kind == 't' && tcgetattr(master, &mode) == 0) run.during = mode.c_lflag;
  if (write(toChild[1], "g", 1) != 1) run.during = 0;
  waitpid(child, &run.status, 0);
  if (tcgetattr(master, &mode) == 0) run.after = mode.c_lflag;
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1], master}) close(fd);
  return run;
}

void EndNormally() { std::exit(0); }
void EndByTerminateSignal() { raise(SIGTERM); }

TEST(StdinKeys, TerminalIsRawWhileReadingAndRestoredAtExitAndOnSignal) {
  struct Case {
    const char* how;
    void (*ending)();
    bool signalled;
  } cases[] = {{"exit", EndNormally, false}, {"SIGTERM", EndByTerminateSignal, true}};
  for (const auto& c : cases) {
    TerminalRun run = RunOnTerminal(c.ending);
    EXPECT_EQ(run.during & (ICANON | ECHO), 0u) << c.how;
    EXPECT_NE(run.during & ISIG, 0u) << c.how;  // Ctrl-C still interrupts
    EXPECT_EQ(run.after & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO)) << c.how;
    if (c.signalled) {
      ASSERT_TRUE(WIFSIGNALED(run.status)) << c.how;
      EXPECT_EQ(WTERMSIG(run.status), SIGTERM);
    } else {
      ASSERT_TRUE(WIFEXITED(run.status)) << c.how;
      EXPECT_EQ(WEXITSTATUS(run.status), 0);
    }
  }
}

}  // namespace
