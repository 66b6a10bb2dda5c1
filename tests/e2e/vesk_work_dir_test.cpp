// vesk's work directory: where PKTMP puts it, a leftover emptied, a link or
// a stranger's directory passed by for a fresh private place, runs that
// share a folder, and what interrupted or killed runs leave.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "vesk_support.h"

using namespace vesk_test;
namespace fs = std::filesystem;

namespace {

// A vesk run that waits for its title, its work copy made.
struct WaitingRun {
  pid_t pid = -1;
  int input = -1;   // its standard input
  int output = -1;  // its standard output
};

class VeskWorkDir : public VeskRun {
 protected:
  void SetUp() override {
    VeskRun::SetUp();
    Put("X.PAS", "{VESK=ME,Ex,X}\nx\n");
  }

  WaitingRun StartWaitingAtTheTitle(const std::string& packet, const std::string& pktmp = "") {
    int input[2], output[2];
    EXPECT_EQ(pipe(input), 0);
    EXPECT_EQ(pipe(output), 0);
    const pid_t child = fork();
    if (child == 0) {
      dup2(input[0], 0);
      dup2(output[1], 1);
      close(input[1]);
      close(output[0]);
      if (chdir(Work().c_str()) != 0) _exit(127);
      const std::string tmpdir = "TMPDIR=" + Temp().string(), pktmpSetting = "PKTMP=" + pktmp;
      execl("/usr/bin/env", "env", "-u", "PKTMP", tmpdir.c_str(), pktmp.empty() ? tmpdir.c_str() : pktmpSetting.c_str(),
            PROGRAM_VESK, "/A", packet.c_str(), "X.PAS", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(input[0]);
    close(output[1]);
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    char buffer[256];
    while (out.find("Adding files to Archive") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      const ssize_t got = read(output[0], buffer, sizeof buffer);
      if (got <= 0) break;
      out.append(buffer, size_t(got));
    }
    EXPECT_NE(out.find("Adding files to Archive"), std::string::npos) << out;
    return {child, input[1], output[0]};
  }

  // Ends a waiting run: the title kept with Enter, or a signal; its wait status.
  int Finish(WaitingRun& run, int signal = 0) {
    if (signal != 0)
      kill(run.pid, signal);
    else if (write(run.input, "\r", 1) != 1)
      return -1;
    close(run.input);
    int status = 0;
    waitpid(run.pid, &status, 0);
    close(run.output);
    return status;
  }

  // Where a user's place is: "$$FM$$" in a PKTMP folder, or the one named
  // for the user in the temporary folder.
  struct Place {
    const char* where;
    fs::path place;
    std::string pktmp;
  };
  std::vector<Place> Places() {
    fs::create_directories(scratch_ / "pktmp");
    return {{"PKTMP", scratch_ / "pktmp" / "$$FM$$", (scratch_ / "pktmp").string()},
            {"temporary folder", UserPlace(), ""}};
  }

  // True when a file of `name` lies anywhere below `dir`.
  static bool HoldsFile(const fs::path& dir, const std::string& name) {
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.path().filename() == name) return true;
    return false;
  }
};

TEST_F(VeskWorkDir, PktmpNamesTheFolderThatHoldsIt) {
  const fs::path folder = scratch_ / "pktmp";
  fs::create_directory(folder);
  WaitingRun waiting = StartWaitingAtTheTitle("PKT", folder.string());
  EXPECT_TRUE(HoldsFile(folder / "$$FM$$", "X.PAS"));
  EXPECT_EQ(Finish(waiting), 0);
  EXPECT_EQ(Names("PKT.VSK"), std::vector<std::string>{"X.PAS"});
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(fs::exists(folder / "$$FM$$"));

  // PKTMP naming no directory: the temporary folder is used (the fixture checks it is emptied).
  const testing_support::RunResult run = Vesk({"/A", "PKT", "X.PAS"}, "\r", (Work() / "X.PAS").string());
  EXPECT_EQ(run.exitCode, 0) << run.out;
}

// A link where the place would be, in PKTMP or in the temporary folder,
// neither stops the run nor receives a copy: a fresh private place does.
TEST_F(VeskWorkDir, ALinkWhereThePlaceWouldBeGivesWayToAFreshOne) {
  fs::create_directory(scratch_ / "elsewhere");
  testing_support::WriteFileBytes(scratch_ / "elsewhere" / "KEEP.TXT", "keep");
  for (const Place& c : Places()) {
    SCOPED_TRACE(c.where);
    fs::create_directory_symlink(scratch_ / "elsewhere", c.place);
    const testing_support::RunResult run = Vesk({"/A", "PKT", "X.PAS"}, "\r", c.pktmp);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch_ / "elsewhere"), {}), 1);
    EXPECT_EQ(testing_support::ReadFileBytes(scratch_ / "elsewhere" / "KEEP.TXT"), "keep");
    EXPECT_TRUE(fs::is_symlink(c.place));
    fs::remove(c.place);
  }
  EXPECT_TRUE(fs::is_empty(scratch_ / "pktmp"));
}

// Another user's directory at the place's name: as root the test makes one.
TEST_F(VeskWorkDir, AStrangersPlaceNeitherStopsARunNorReceivesItsCopies) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a directory to another user";
  for (const Place& c : Places()) {
    SCOPED_TRACE(c.where);
    fs::create_directory(c.place);
    fs::permissions(c.place, fs::perms::all);
    ASSERT_EQ(chown(c.place.c_str(), 65534, 65534), 0);
    const testing_support::RunResult run = Vesk({"/A", "PKT", "X.PAS"}, "\r", c.pktmp);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_TRUE(fs::is_empty(c.place));
    fs::remove(c.place);
  }
}

TEST_F(VeskWorkDir, LeftoverIsEmptiedAndRemoved) {
  fs::create_directory(UserPlace());
  testing_support::WriteFileBytes(UserPlace() / "OLD.PAS", "old");
  fs::permissions(UserPlace() / "OLD.PAS", fs::perms::owner_read);
  EXPECT_EQ(Vesk({"/A", "PKT", "X.PAS"}, "\r").exitCode, 0);
  EXPECT_FALSE(fs::exists(UserPlace()));
}

// Two runs with one PKTMP at once: neither removes the other's copies.
TEST_F(VeskWorkDir, TwoRunsSharingPktmpBothSucceed) {
  const fs::path folder = scratch_ / "pktmp";
  fs::create_directory(folder);
  WaitingRun first = StartWaitingAtTheTitle("ONE", folder.string());
  const testing_support::RunResult second = Vesk({"/A", "TWO", "X.PAS"}, "\r", folder.string());
  EXPECT_EQ(second.exitCode, 0) << second.out;
  EXPECT_TRUE(HoldsFile(folder / "$$FM$$", "X.PAS")) << "the first run's copy is gone";
  EXPECT_EQ(Finish(first), 0);
  EXPECT_EQ(Names("ONE.VSK"), std::vector<std::string>{"X.PAS"});
  EXPECT_EQ(Names("TWO.VSK"), std::vector<std::string>{"X.PAS"});
  EXPECT_TRUE(fs::is_empty(folder));
}

// SIGKILL gives no clean-up a chance: the next run removes what is left.
TEST_F(VeskWorkDir, AKilledRunsDirectoryIsGoneAfterTheNextRun) {
  WaitingRun killed = StartWaitingAtTheTitle("PKT");
  const fs::path left = UserPlace() / ("R" + std::to_string(killed.pid));
  ASSERT_TRUE(HoldsFile(left, "X.PAS"));
  const int status = Finish(killed, SIGKILL);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  ASSERT_TRUE(fs::exists(left));
  // An empty packet the killed run may have begun is taken up by the next add.
  EXPECT_TRUE(!fs::exists(Work() / "PKT.VSK") || fs::file_size(Work() / "PKT.VSK") == 0);
  EXPECT_EQ(Vesk({"/A", "PKT", "X.PAS"}, "\r").exitCode, 0);
  EXPECT_FALSE(fs::exists(left));
  EXPECT_EQ(Names("PKT.VSK"), std::vector<std::string>{"X.PAS"});
}

TEST_F(VeskWorkDir, FolderTooDeepForTheCopiesNamesIsRefused) {
  // The copies' folder must fit the 67 characters a mask keeps of its directory.
  const fs::path deep = scratch_ / std::string(70, 'd');
  fs::create_directory(deep);
  const testing_support::RunResult run = Vesk({"/A", "PKT", "X.PAS"}, "\r", deep.string());
  EXPECT_EQ(run.exitCode, 1);
  // The folder is named as Linux paths are written.
  EXPECT_NE(run.out.find("Work directory " + (deep / "$$FM$$").string() + " has too long a path\n"),
            std::string::npos)
      << run.out;
  EXPECT_FALSE(fs::exists(deep / "$$FM$$"));
  EXPECT_FALSE(fs::exists(Work() / "PKT.VSK"));
}

TEST_F(VeskWorkDir, InterruptedRunRemovesItAndLeavesNoEmptyPacket) {
  WaitingRun run = StartWaitingAtTheTitle("NEWPKT");
  ASSERT_TRUE(HoldsFile(UserPlace(), "X.PAS"));
  const int status = Finish(run, SIGINT);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_FALSE(fs::exists(Work() / "NEWPKT.VSK"));
}

}  // namespace
