// A rewrite killed with SIGKILL in the middle of a large add: the next
// open of the packet finds the old packet again, complete.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "writer_test_util.h"

using namespace writer_test;

extern char** environ;

namespace {

TEST(WriterKill, NextOpenRecoversTheOldPacket) {
  testing_support::ScratchDir dir;
  dir.Enter();
  Put("A.PAS", "program a;\r\nbegin\r\nend.\r\n");
  ASSERT_EQ(AddToPacket("P.VSK", "A.PAS"), 0);
  const std::string old = Bytes("P.VSK");
  std::string big;
  for (int i = 0; big.size() < 4 * 1024 * 1024; ++i) big += "  Total := Total + Item[" + std::to_string(i % 4099) + "];\r\n";
  Put("BIG.PAS", big);

  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string program = PROGRAM_WRITER_ADD;
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("P.VSK"), const_cast<char*>("BIG.PAS"), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char mark[8];
  size_t marks = 0;  // a few progress steps in: the rewrite is under way
  while (marks < 5 && read(out[0], mark, 1) == 1) ++marks;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(out[0]);
  ASSERT_EQ(marks, 5u);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_FALSE(std::filesystem::exists("P.VSK"));  // killed mid-rewrite
  ASSERT_TRUE(std::filesystem::exists("P.)1("));

  PacketEngine engine;
  engine.OpenPacket("P.VSK");
  EXPECT_EQ(engine.PacketStatus, 0);
  engine.ClosePacket();
  EXPECT_EQ(Bytes("P.VSK"), old);
  EXPECT_FALSE(std::filesystem::exists("P.)1("));
  EXPECT_FALSE(std::filesystem::exists("P.)2("));
}

}  // namespace
