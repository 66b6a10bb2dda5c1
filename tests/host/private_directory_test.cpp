// Private directories: what an existing name must be to be used, and that a
// directory found unfit is left as it was.
#include "host/private_directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "host/dos_path.h"
#include "test_support.h"

namespace {

using host::PrivateDirectoryCheck;
using testing_support::ScratchDir;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST(PrivateDirectory, AMissingOneIsMadeAndAnOwnOneClosedToOthers) {
  ScratchDir dir;
  dir.Enter();
  fs::create_directory(dir / "TARGET");
  fs::create_directory_symlink(dir / "TARGET", dir / "LINK");
  testing_support::WriteFileBytes(dir / "FILE", "f");
  fs::create_directory(dir / "OWN");
  ASSERT_EQ(chmod((dir / "OWN").c_str(), 0777), 0);
  ASSERT_EQ(chmod((dir / "TARGET").c_str(), 0777), 0);
  const struct {
    const char* name;
    PrivateDirectoryCheck check;
  } cases[] = {{"NEW", PrivateDirectoryCheck::kReady},
               {"OWN", PrivateDirectoryCheck::kReady},
               {"LINK", PrivateDirectoryCheck::kSymbolicLink},
               {"FILE", PrivateDirectoryCheck::kNotADirectory}};
  for (const auto& c : cases) EXPECT_EQ(host::MakePrivateDirectory(c.name), c.check) << c.name;
  EXPECT_EQ(ModeOf(dir / "NEW"), 0700u);
  EXPECT_EQ(ModeOf(dir / "OWN"), 0700u);
  EXPECT_EQ(ModeOf(dir / "TARGET"), 0777u) << "the link's target is never closed";
}

// A fresh one is made only under a name nobody has: a directory of this
// user's under it may be another run's.
TEST(PrivateDirectory, AFreshOneIsNeverADirectoryThatIsThereAlready) {
  ScratchDir dir;
  dir.Enter();
  std::set<std::string> made;
  for (int run = 0; run < 50; ++run) {
    const std::string path = host::MakeFreshPrivateDirectory("VUPD");
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(made.insert(path).second) << path << " made twice";
    std::string hostPath;
    ASSERT_EQ(host::HostPath(path, hostPath), 0);
    EXPECT_EQ(ModeOf(hostPath), 0700u);
  }
}

// Another user's directory under the name is refused, and neither closed
// nor taken over: as root the test gives one to nobody.
TEST(PrivateDirectory, AnotherUsersDirectoryIsRefusedAndLeftAsItWas) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a directory to another user";
  ScratchDir dir;
  dir.Enter();
  fs::create_directory(dir / "THEIRS");
  ASSERT_EQ(chmod((dir / "THEIRS").c_str(), 0777), 0);
  ASSERT_EQ(chown((dir / "THEIRS").c_str(), kNobody, kNobody), 0);
  EXPECT_EQ(host::MakePrivateDirectory("THEIRS"), PrivateDirectoryCheck::kOtherOwner);
  struct stat status {};
  ASSERT_EQ(lstat((dir / "THEIRS").c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, kNobody);
  EXPECT_EQ(status.st_mode & 07777, 0777u);
}

// Other runs of the user start and end beside this one, each making the
// shared place and removing it when it finds it empty: a run directory is
// made every time all the same.
TEST(PrivateDirectory, ARunDirectoryIsMadeWhileOtherRunsRemoveAndRemakeTheirPlace) {
  ScratchDir dir;
  dir.Enter();
  const fs::path place = dir / "PLACE";
  std::atomic<bool> done{false};
  // Another run, over and over: makes the place and its directory in it,
  // removes its directory and then the place, now empty.
  std::thread otherRuns([&] {
    while (!done) {
      mkdir(place.c_str(), 0700);
      mkdir((place / "OTHER").c_str(), 0700);
      rmdir((place / "OTHER").c_str());
      rmdir(place.c_str());
    }
  });
  int failures = 0;
  for (int run = 0; run < 1000; ++run) {
    const std::string name = "R" + std::to_string(run);
    if (host::MakePrivateDirectoryIn("PLACE", "PLACE\\" + name) != PrivateDirectoryCheck::kReady) {
      ++failures;
      continue;
    }
    EXPECT_EQ(ModeOf(place / name), 0700u);
    rmdir((place / name).c_str());
  }
  done = true;
  otherRuns.join();
  EXPECT_EQ(failures, 0);
}

}  // namespace
