// vesk's work directory: where PKTMP puts it, a leftover emptied, a link or
// a stranger's directory refused, and its removal after an interrupt.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "vesk_support.h"

using namespace vesk_test;

namespace {

class VeskWorkDir : public VeskRun {
 protected:
  void SetUp() override {
    VeskRun::SetUp();
    Put("X.PAS", "{VESK=ME,Ex,X}\nx\n");
  }
};

TEST_F(VeskWorkDir, PktmpNamesTheFolderThatHoldsIt) {
  const std::filesystem::path folder = scratch_ / "pktmp";
  std::filesystem::create_directory(folder);
  // A link where the work directory would be shows that PKTMP is used, and is refused.
  std::filesystem::create_directory(scratch_ / "elsewhere");
  testing_support::WriteFileBytes(scratch_ / "elsewhere" / "KEEP.TXT", "keep");
  std::filesystem::create_directory_symlink(scratch_ / "elsewhere", folder / "$$FM$$");
  testing_support::RunResult run = Vesk({"/A", "PKT", "X.PAS"}, "\r", folder.string());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("$$FM$$ is a symbolic link\n"), std::string::npos) << run.out;
  EXPECT_EQ(testing_support::ReadFileBytes(scratch_ / "elsewhere" / "KEEP.TXT"), "keep");
  EXPECT_FALSE(std::filesystem::exists(Work() / "PKT.VSK"));

  std::filesystem::remove(folder / "$$FM$$");
  run = Vesk({"/A", "PKT", "X.PAS"}, "\r", folder.string());
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(Names("PKT.VSK"), std::vector<std::string>{"X.PAS"});
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_FALSE(std::filesystem::exists(folder / "$$FM$$"));

  // PKTMP naming no directory: the temporary folder is used (the fixture checks it is emptied).
  run = Vesk({"/A", "PKT", "X.PAS"}, "\r", (Work() / "X.PAS").string());
  EXPECT_EQ(run.exitCode, 0) << run.out;
}

TEST_F(VeskWorkDir, LeftoverIsEmptiedAndRemovedButALinkIsRefused) {
  const std::filesystem::path leftover = Temp() / "$$FM$$";
  std::filesystem::create_directory(leftover);
  testing_support::WriteFileBytes(leftover / "OLD.PAS", "old");
  std::filesystem::permissions(leftover / "OLD.PAS", std::filesystem::perms::owner_read);
  EXPECT_EQ(Vesk({"/A", "PKT", "X.PAS"}, "\r").exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(leftover));

  std::filesystem::create_directory(scratch_ / "elsewhere");
  testing_support::WriteFileBytes(scratch_ / "elsewhere" / "KEEP.PAS", "keep");
  std::filesystem::create_directory_symlink(scratch_ / "elsewhere", leftover);
  const testing_support::RunResult run = Vesk({"/A", "PKT", "X.PAS"}, "\r");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("$$FM$$ is a symbolic link\n"), std::string::npos) << run.out;
  EXPECT_EQ(testing_support::ReadFileBytes(scratch_ / "elsewhere" / "KEEP.PAS"), "keep");
  std::filesystem::remove(leftover);
}

TEST_F(VeskWorkDir, FolderTooDeepForTheCopiesNamesIsRefused) {
  // The copies' folder must fit the 67 characters a mask keeps of its directory.
  const std::filesystem::path deep = scratch_ / std::string(70, 'd');
  std::filesystem::create_directory(deep);
  const testing_support::RunResult run = Vesk({"/A", "PKT", "X.PAS"}, "\r", deep.string());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("$$FM$$ has too long a path\n"), std::string::npos) << run.out;
  EXPECT_FALSE(std::filesystem::exists(deep / "$$FM$$"));
  EXPECT_FALSE(std::filesystem::exists(Work() / "PKT.VSK"));
}

TEST_F(VeskWorkDir, InterruptedRunRemovesItAndLeavesNoEmptyPacket) {
  int input[2], output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(input[0], 0);
    dup2(output[1], 1);
    close(input[1]);
    close(output[0]);
    if (chdir(Work().c_str()) != 0) _exit(127);
    const std::string tmpdir = "TMPDIR=" + Temp().string();
    execl("/usr/bin/env", "env", "-u", "PKTMP", tmpdir.c_str(), PROGRAM_VESK, "/A", "NEWPKT", "X.PAS",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  // The run waits for its title with the work copy made.
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  char buffer[256];
  while (out.find("Adding files to Archive") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    const ssize_t got = read(output[0], buffer, sizeof buffer);
    if (got <= 0) break;
    out.append(buffer, size_t(got));
  }
  // The run's own directory inside the shared one holds the copy.
  bool copied = false;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Temp() / "$$FM$$"))
    copied = copied || entry.path().filename() == "X.PAS";
  ASSERT_TRUE(copied) << out;
  kill(child, SIGINT);
  int status = 0;
  waitpid(child, &status, 0);
  close(input[1]);
  close(output[0]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_FALSE(std::filesystem::exists(Work() / "NEWPKT.VSK"));
}

}  // namespace
