// The raw-key owner: plain bytes and time-outs from a pipe; on a
// pseudo-terminal raw mode while keys are read, restored at every end.
// (Ctrl-Z needs a shell's job control: the terminal tests try it.)
#include "host/raw_keys.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>

#include "host/exit_chain.h"
#include "test_support.h"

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
  const std::string report = testing_support::ReadToEnd(out[0]);
  close(out[0]);
  waitpid(child, nullptr, 0);
  return report;
}

TEST(RawKeys, PipeGivesPlainBytesThenEndOfInput) {
  std::string report = RunWithPipedInput("y\r\x1b[A\xff", [] {
    std::string seen = host::EnterRawInput(STDIN_FILENO) ? "raw " : "pipe ";
    for (int byte; (byte = host::ReadKeyByte(STDIN_FILENO, host::kWaitForever)) >= 0;) seen += std::to_string(byte) + " ";
    seen += std::to_string(host::ReadKeyByte(STDIN_FILENO, host::kWaitForever)) + " ";
    seen += std::to_string(host::ReadKeyByte(STDIN_FILENO, 50));
    return seen;
  });
  EXPECT_EQ(report, "pipe 121 13 27 91 65 255 -1 -1");
}

TEST(RawKeys, TimeoutWithoutInputAndByteWhenOneArrives) {
  int in[2];
  ASSERT_EQ(pipe(in), 0);
  EXPECT_EQ(host::ReadKeyByte(in[0], 30), host::kKeyTimeout);
  ASSERT_EQ(write(in[1], "k", 1), 1);
  EXPECT_EQ(host::ReadKeyByte(in[0], 1000), 'k');
  close(in[1]);
  EXPECT_EQ(host::ReadKeyByte(in[0], 1000), host::kKeyEnd);
  close(in[0]);
}

constexpr int kChildReportFd = 3;

// A child on a fresh pseudo-terminal enters raw mode, adds an exit procedure
// that writes "chain" to the parent, says "t" and then runs `body`; the
// parent looks at the terminal's local flags at each step.
class TerminalChild {
 public:
  explicit TerminalChild(void (*body)()) {
    if (pipe(report_) != 0) return;
    child_ = forkpty(&master_, nullptr, nullptr, nullptr);
    if (child_ == 0) {
      close(report_[0]);
      dup2(report_[1], kChildReportFd);
      if (!host::EnterRawInput(STDIN_FILENO)) _exit(3);
      host::AddExitProcedure([] { Say("chain"); });
      Say("t");
      body();
      _exit(4);  // not reached
    }
    close(report_[1]);
    reportFd_ = report_[0];
  }
  ~TerminalChild() {
    if (child_ > 0) kill(child_, SIGKILL), waitpid(child_, nullptr, 0);
    close(master_);
    close(reportFd_);
  }
  static void Say(const char* text) {
    ssize_t ignored = write(kChildReportFd, text, std::char_traits<char>::length(text));
    (void)ignored;
  }
  // Up to `count` bytes of the child's report, waiting at most 5 s for each.
  std::string Read(size_t count) {
    std::string got;
    char c;
    pollfd report{reportFd_, POLLIN, 0};
    while (got.size() < count && poll(&report, 1, 5000) == 1 && read(reportFd_, &c, 1) == 1) got += c;
    return got;
  }
  tcflag_t LocalFlags() {
    termios mode{};
    tcgetattr(master_, &mode);
    return mode.c_lflag;
  }
  bool Raw() { return (LocalFlags() & (ICANON | ECHO)) == 0; }
  bool Cooked() { return (LocalFlags() & (ICANON | ECHO)) == tcflag_t(ICANON | ECHO); }
  // Waits up to 5 s for the child's end (then kills it); returns the status.
  int Wait() {
    int status = 0;
    for (int i = 0; i < 500 && waitpid(child_, &status, WNOHANG) == 0; ++i) usleep(10000);
    if (kill(child_, 0) == 0) {
      kill(child_, SIGKILL);
      waitpid(child_, &status, 0);
    }
    child_ = -1;
    return status;
  }
  pid_t pid() const { return child_; }
  void Type(const std::string& keys) {
    ssize_t ignored = write(master_, keys.data(), keys.size());
    (void)ignored;
  }

 private:
  int report_[2] = {-1, -1};
  int reportFd_ = -1;
  int master_ = -1;
  pid_t child_ = -1;
};

void ReadOneKeyThenReturn() {
  int byte = host::ReadKeyByte(STDIN_FILENO, host::kWaitForever);
  TerminalChild::Say(byte == 'k' ? "k" : "?");
  std::exit(0);
}

void BlockInAKeyRead() {
  host::ReadKeyByte(STDIN_FILENO, host::kWaitForever);
  TerminalChild::Say("read returned");
}

TEST(RawKeys, TerminalIsRawWhileReadingAndRestoredOnReturn) {
  TerminalChild child(ReadOneKeyThenReturn);
  ASSERT_EQ(child.Read(1), "t");
  EXPECT_TRUE(child.Raw());
  EXPECT_NE(child.LocalFlags() & ISIG, 0u);  // Ctrl-C still interrupts
  child.Type("k");
  EXPECT_EQ(child.Read(6), "kchain");
  int status = child.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(child.Cooked());
}

TEST(RawKeys, StopSignalDuringAKeyReadRunsTheChainAndRestores) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    TerminalChild child(BlockInAKeyRead);
    ASSERT_EQ(child.Read(1), "t");
    usleep(20000);  // into the wait
    kill(child.pid(), signal);
    EXPECT_EQ(child.Read(20), "chain") << strsignal(signal);
    int status = child.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal) << " " << status;
    EXPECT_TRUE(child.Cooked()) << strsignal(signal);
  }
}

}  // namespace
