// A rewrite ended in the middle of a large add: killed with SIGKILL, the old
// packet is still under its name and the next rewrite clears the unfinished
// new one away; stopped by a stop signal, the rewrite is abandoned at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "writer_test_util.h"

using namespace writer_test;

extern char** environ;

namespace {

// In the current directory: P.VSK with one small member and BIG.PAS of 4 MB.
std::string MakePacketAndBigFile() {
  Put("A.PAS", "program a;\r\nbegin\r\nend.\r\n");
  if (AddToPacket("P.VSK", "A.PAS") != 0) return "";
  std::string big;
  for (int i = 0; big.size() < 4 * 1024 * 1024; ++i) big += "  Total := Total + Item[" + std::to_string(i % 4099) + "];\r\n";
  Put("BIG.PAS", big);
  return Bytes("P.VSK");
}

// Starts adding BIG.PAS to P.VSK and sends `signal` a few progress steps
// in, while the rewrite is under way; returns the wait status.
int AddAndSignal(int signal) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string program = PROGRAM_WRITER_ADD;
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("P.VSK"), const_cast<char*>("BIG.PAS"), nullptr};
  pid_t child = 0;
  int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) return -1;
  char mark[8];
  size_t marks = 0;
  while (marks < 5 && read(out[0], mark, 1) == 1) ++marks;
  kill(child, signal);
  int status = 0;
  waitpid(child, &status, 0);
  close(out[0]);
  return marks == 5 ? status : -1;
}

TEST(WriterKill, AKilledRewriteLeavesThePacketUnderItsName) {
  testing_support::ScratchDir dir;
  dir.Enter();
  const std::string old = MakePacketAndBigFile();
  ASSERT_FALSE(old.empty());
  int status = AddAndSignal(SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(Bytes("P.VSK"), old);  // a reader finds it all the time
  ASSERT_TRUE(std::filesystem::exists("P.)2("));  // the unfinished new one
  EXPECT_FALSE(std::filesystem::exists("P.)1("));

  // The next writer, holding the lock, removes the leftover and writes anew.
  Put("B.PAS", "program b;\r\nbegin\r\nend.\r\n");
  ASSERT_EQ(AddToPacket("P.VSK", "B.PAS"), 0);
  EXPECT_EQ(MemberNames("P.VSK"), (std::vector<std::string>{"A.PAS", "B.PAS"}));
  EXPECT_FALSE(std::filesystem::exists("P.)2("));
}

TEST(WriterKill, StopSignalAbandonsTheRewriteAndEndsWithTheSignal) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    testing_support::ScratchDir dir;
    dir.Enter();
    const std::string old = MakePacketAndBigFile();
    ASSERT_FALSE(old.empty());
    int status = AddAndSignal(signal);
    ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(signal) << " " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(Bytes("P.VSK"), old) << strsignal(signal);
    EXPECT_FALSE(std::filesystem::exists("P.)1(")) << strsignal(signal);
    EXPECT_FALSE(std::filesystem::exists("P.)2(")) << strsignal(signal);
  }
}

}  // namespace
