// A VESK run that ends inside the packet's rewrite (end of input, a stop or
// a fatal signal while a question waits) leaves the old packet under its
// name, byte for byte, with no NAME.)1( or NAME.)2( beside it and no work
// directory; runs at once in one temporary folder keep apart.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "vesk_support.h"

namespace {

using vesk_test::VeskRun;
namespace fs = std::filesystem;

class VeskStop : public VeskRun {
 protected:
  struct Running {
    pid_t pid = -1;
    int input = -1;   // the run's standard input, kept open
    int output = -1;  // the run's standard output
  };

  // Starts vesk in `folder` with `input` written to its standard input.
  Running Start(const std::vector<std::string>& args, const std::string& input, const fs::path& folder) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      if (chdir(folder.c_str()) != 0) _exit(127);
      const struct rlimit noCore {0, 0};  // the fatal-signal runs leave no core file
      setrlimit(RLIMIT_CORE, &noCore);
      const std::string tmpdir = "TMPDIR=" + Temp().string();
      std::vector<const char*> argv = {"env", "-u", "PKTMP", tmpdir.c_str(), PROGRAM_VESK};
      for (const std::string& a : args) argv.push_back(a.c_str());
      argv.push_back(nullptr);
      execv("/usr/bin/env", const_cast<char* const*>(argv.data()));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    EXPECT_EQ(write(in[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    return {child, in[1], out[0]};
  }

  // Reads the run's output until it holds `text`.
  void WaitFor(const Running& run, const std::string& text) {
    std::string shown;
    char buffer[256];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (shown.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      const ssize_t got = read(run.output, buffer, sizeof buffer);
      if (got <= 0) break;
      shown.append(buffer, static_cast<size_t>(got));
    }
    EXPECT_NE(shown.find(text), std::string::npos) << shown;
  }

  // Closes the run's input (after `more`) and waits for its end; the wait status.
  int Finish(Running& run, const std::string& more = "") {
    if (!more.empty()) {
      EXPECT_EQ(write(run.input, more.data(), more.size()), static_cast<ssize_t>(more.size()));
    }
    close(run.input);
    int status = 0;
    waitpid(run.pid, &status, 0);
    close(run.output);
    return status;
  }

  // Runs vesk until its output holds `waitFor`, then closes its input
  // (signal 0) or sends `signal`; returns the wait status.
  int RunUntilThenStop(const std::vector<std::string>& args, const std::string& input, const std::string& waitFor,
                       int signal) {
    Running run = Start(args, input, Work());
    WaitFor(run, waitFor);
    if (signal != 0) kill(run.pid, signal);
    return Finish(run);
  }
};

TEST_F(VeskStop, EndingAtAQuestionInsideTheRewriteLeavesTheOldPacket) {
  Put("ONE.PAS", "{VESK=ME,One,ONE}\r\none\r\n");
  Put("TWO.PAS", "{VESK=ME,Two,TWO}\r\ntwo\r\n");
  ASSERT_EQ(Vesk({"/A", "PKT", "ONE.PAS"}, "T\r").exitCode, 0);
  const std::string before = Bytes("PKT.VSK");
  const struct {
    const char* name;
    int signal;
  } stops[] = {{"end of input", 0}, {"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
  for (const auto& stop : stops) {
    const int status = RunUntilThenStop({"/A", "/C", "PKT", "TWO.PAS"}, "T\r", "(Y/N/A/Q)", stop.signal);
    if (stop.signal == 0)
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << stop.name << " " << status;
    else
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop.signal) << stop.name << " " << status;
    EXPECT_EQ(Bytes("PKT.VSK"), before) << stop.name;
    EXPECT_FALSE(fs::exists(Work() / "PKT.)1(")) << stop.name;
    EXPECT_FALSE(fs::exists(Work() / "PKT.)2(")) << stop.name;
  }
}

TEST_F(VeskStop, EndingInsideTheRewriteOfANewPacketLeavesNoPacket) {
  Put("TWO.PAS", "{VESK=ME,Two,TWO}\r\ntwo\r\n");
  const int status = RunUntilThenStop({"/A", "/C", "NEW", "TWO.PAS"}, "T\r", "(Y/N/A/Q)", 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  for (const char* name : {"NEW.VSK", "NEW.)1(", "NEW.)2("}) EXPECT_FALSE(fs::exists(Work() / name)) << name;
  EXPECT_EQ(Vesk({"/A", "NEW", "TWO.PAS"}, "T\r").exitCode, 0) << "the next run creates the packet";
}

// A fatal signal runs no exit chain: the last-resort clean-up alone must
// put the old packet back and remove the work directory with its copy.
TEST_F(VeskStop, AFatalSignalInsideTheRewriteLeavesTheOldPacketAndNoWorkDirectory) {
  Put("ONE.PAS", "{VESK=ME,One,ONE}\r\none\r\n");
  Put("TWO.PAS", "{VESK=ME,Two,TWO}\r\ntwo\r\n");
  ASSERT_EQ(Vesk({"/A", "PKT", "ONE.PAS"}, "T\r").exitCode, 0);
  const std::string before = Bytes("PKT.VSK");
  for (int signal : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(strsignal(signal));
    const int status = RunUntilThenStop({"/A", "/C", "PKT", "TWO.PAS"}, "T\r", "(Y/N/A/Q)", signal);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Bytes("PKT.VSK"), before);
    EXPECT_FALSE(fs::exists(Work() / "PKT.)1("));
    EXPECT_FALSE(fs::exists(Work() / "PKT.)2("));
    EXPECT_FALSE(fs::exists(Temp() / "$$FM$$"));
  }
}

TEST_F(VeskStop, AFatalSignalInsideTheRewriteOfANewPacketLeavesNoPacket) {
  Put("TWO.PAS", "{VESK=ME,Two,TWO}\r\ntwo\r\n");
  const int status = RunUntilThenStop({"/A", "/C", "NEW", "TWO.PAS"}, "T\r", "(Y/N/A/Q)", SIGSEGV);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
  for (const char* name : {"NEW.VSK", "NEW.)1(", "NEW.)2("}) EXPECT_FALSE(fs::exists(Work() / name)) << name;
}

TEST_F(VeskStop, TwoRunsAtOnceKeepTheirOwnWorkCopies) {
  Put("X.PAS", "{VESK=ME,From run A,A}\r\nA\r\n");
  const fs::path other = scratch_ / "other";
  fs::create_directory(other);
  testing_support::WriteFileBytes(other / "X.PAS", "{VESK=ME,From run B,B}\r\nB\r\n");
  // A waits at its title with its work copy made while B runs to its end.
  Running a = Start({"/A", "PKT", "X.PAS"}, "", Work());
  WaitFor(a, "Adding files to Archive");
  Running b = Start({"/A", "PKT", "X.PAS"}, "", other);
  EXPECT_EQ(Finish(b, "T\r"), 0);
  EXPECT_EQ(Finish(a, "T\r"), 0);
  EXPECT_EQ(Members("PKT.VSK").at(0).content, "A\r\n");
  EXPECT_EQ(writer_test::ReadPacket((other / "PKT.VSK").string()).at(0).content, "B\r\n");
}

}  // namespace
