// The updater's work copy of its payload, VESK9411.DDD, is gone however the
// run ends: normally, at the end of its input, on a fatal stop, on a
// terminal that cannot show the full screen, and on SIGTERM, SIGINT or
// SIGHUP while it waits at the directory prompt; an argument gets the usage
// and starts no run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "lzh_peers.h"
#include "test_support.h"
#include "tmux_harness.h"
#include "vupdate_support.h"

namespace {

using testing_support::RunProgram;
using testing_support::ScratchDir;
using vupdate_support::MakeUpdater;
using vupdate_support::PayloadOf;
using vupdate_support::RunUpdater;
namespace fs = std::filesystem;

class WorkFile : public ::testing::Test {
 protected:
  void SetUp() override {
    collection_builder::WritePacket(packets_ / "A.VSK", {{"A.VSK", "a one\r\n"}});
    updater_ = MakeUpdater(work_.path(), PayloadOf(work_.path(), {{"A.VSK", "new\r\n"}}));
  }
  bool WorkFileLeft() const { return fs::exists(work_ / "VESK9411.DDD"); }

  ScratchDir work_, packets_, temp_;
  std::string updater_;
};

TEST_F(WorkFile, GoneAfterANormalRunTheEndOfInputAndAFatalStop) {
  const auto normal = RunUpdater(updater_, work_.path(), packets_.path(), "\r", temp_.path());
  EXPECT_EQ(normal.exitCode, 0) << normal.err;
  EXPECT_FALSE(WorkFileLeft());

  const auto ended = RunUpdater(updater_, work_.path(), packets_.path(), "", temp_.path());
  EXPECT_EQ(ended.exitCode, 1);
  EXPECT_EQ(ended.err, "end of input while waiting for a key\n");
  EXPECT_FALSE(WorkFileLeft());

  // A payload that is no packet stops the run at its first look.
  const std::string broken = MakeUpdater(work_.path(), std::string(3000, 'x'));
  const auto stopped = RunUpdater(broken, work_.path(), packets_.path(), "\r\r", temp_.path());
  EXPECT_EQ(stopped.exitCode, 1) << stopped.out;
  EXPECT_FALSE(WorkFileLeft());
}

TEST_F(WorkFile, GoneAfterEachStopSignalAtThePrompt) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    const pid_t child = fork();
    if (child == 0) {
      dup2(input[0], 0);
      close(input[1]);
      if (chdir(work_.path().c_str()) != 0) _exit(127);
      const std::string vesk = "VESK=" + packets_.path().string(), tmp = "TMPDIR=" + temp_.path().string();
      execl("/usr/bin/env", "env", vesk.c_str(), tmp.c_str(), updater_.c_str(), nullptr);
      _exit(127);
    }
    close(input[0]);
    // The prompt waits for its Enter, which never comes.
    ASSERT_TRUE(tmux_harness::WaitFor([&] { return WorkFileLeft(); })) << signal;
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    close(input[1]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << " " << status;
    EXPECT_FALSE(WorkFileLeft()) << signal;
  }
}

TEST_F(WorkFile, GoneWhenTheTerminalCannotShowTheScreen) {
  // script gives the run a terminal of its own, here one of type "dumb".
  const std::string script = lzh_peers::FindOnPath("script");
  if (script.empty()) GTEST_SKIP() << "script is not installed";
  const std::string command = "cd " + tmux_harness::Quoted(work_.path().string()) + " && TERM=dumb VESK=" +
                              tmux_harness::Quoted(packets_.path().string()) + " TMPDIR=" +
                              tmux_harness::Quoted(temp_.path().string()) + " " + tmux_harness::Quoted(updater_);
  const auto run = RunProgram(script, {"-qec", command, "/dev/null"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("this terminal (TERM=dumb) cannot place the cursor"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "no escape sequence for a dumb terminal: " << run.out;
  EXPECT_FALSE(WorkFileLeft());
}

TEST_F(WorkFile, AnArgumentGetsTheUsageAndStartsNoRun) {
  for (const char* argument : {"--help", "-h", "anything"}) {
    const auto run = RunProgram(updater_, {argument}, "\r", work_.path());
    EXPECT_EQ(run.exitCode, 2) << argument;
    EXPECT_EQ(run.err.rfind("usage: vupdate (no arguments)\n", 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(WorkFileLeft()) << argument;
  }
}

}  // namespace
