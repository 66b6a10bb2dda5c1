// The test processes' scratch root: removed once the process ends, however
// it ends, and not before, whichever of its threads made it first.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "test_support.h"

namespace {

// In a child of its own, which has not made its root yet: a thread makes it
// and ends a little later; a moment after that the root must still be there. The child then
// says where it is and dies by SIGKILL, leaving the clean-up to the watcher.
[[noreturn]] void RunChild(int report) {
  std::filesystem::path root;
  std::thread([&] {
    root = testing_support::ProcessScratchRoot();
    // Long enough for the watcher to have settled in before the thread ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }).join();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string line = std::filesystem::is_directory(root) ? root.string() : "gone";
  if (write(report, line.data(), line.size()) < 0) _exit(1);
  close(report);
  raise(SIGKILL);
  _exit(1);
}

TEST(ScratchRoot, OutlivesTheThreadThatMadeItAndGoesWithAKilledProcess) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    RunChild(pipeEnds[1]);
  }
  close(pipeEnds[1]);
  const std::string said = testing_support::ReadToEnd(pipeEnds[0]);
  close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_NE(said, "gone") << "the root went with the thread that made it";
  ASSERT_FALSE(said.empty());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::filesystem::exists(said) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(std::filesystem::exists(said)) << said << " is left behind";
}

}  // namespace
