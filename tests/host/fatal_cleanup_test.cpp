// The last-resort clean-up: each step on real files, the registry's order,
// capacity and removal, and its run from the fatal-signal handler.
#include "host/fatal_cleanup.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <vector>

#include "host/dos_path.h"
#include "host/stop_signals.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

std::string Dos(const fs::path& path) { return host::DosPathFromHost(path.string()); }

// Runs the clean-up, then takes its entries off so the next test starts empty.
void RunAndForget(const std::vector<int>& ids) {
  host::RunFatalCleanup();
  for (int id : ids) host::RemoveFatalCleanup(id);
}

class FatalCleanup : public ::testing::Test {
 protected:
  testing_support::ScratchDir scratch_;
};

// Nested directories with links inside that point outside: the tree goes,
// what the links point at stays. Registered by a relative name, then run
// from elsewhere: the held directory still finds it.
TEST_F(FatalCleanup, TreeRemovalRemovesLinksNeverWhatTheyPointAt) {
  const fs::path tree = scratch_ / "R1", outside = scratch_ / "outside";
  fs::create_directories(tree / "a" / "b" / "c");
  fs::create_directories(outside / "inner");
  WriteFileBytes(outside / "keep", "kept");
  WriteFileBytes(outside / "inner" / "also", "kept too");
  for (const fs::path& dir : {tree, tree / "a", tree / "a" / "b" / "c"}) WriteFileBytes(dir / "copy.pas", "x");
  fs::create_directory_symlink(outside, tree / "a" / "to_dir");
  fs::create_symlink(outside / "keep", tree / "a" / "b" / "to_file");
  scratch_.Enter();
  const int id = host::AddFatalRemoveTree("R1");
  ASSERT_NE(id, 0);
  fs::current_path(outside);
  RunAndForget({id});
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
  EXPECT_EQ(ReadFileBytes(outside / "keep"), "kept");
  EXPECT_EQ(ReadFileBytes(outside / "inner" / "also"), "kept too");
}

TEST_F(FatalCleanup, ALinkInPlaceOfTheTreeIsRemovedItself) {
  fs::create_directory(scratch_ / "outside");
  WriteFileBytes(scratch_ / "outside" / "keep", "kept");
  fs::create_directory_symlink(scratch_ / "outside", scratch_ / "R1");
  const int id = host::AddFatalRemoveTree(Dos(scratch_ / "R1"));
  ASSERT_NE(id, 0);
  RunAndForget({id});
  EXPECT_FALSE(fs::exists(fs::symlink_status(scratch_ / "R1")));
  EXPECT_EQ(ReadFileBytes(scratch_ / "outside" / "keep"), "kept");
}

// An unfinished output goes; a link planted under its name is removed as
// the link it is, never followed, and its target stays.
TEST_F(FatalCleanup, AnUnfinishedOutputGoesALinkThereIsLeftAlone) {
  WriteFileBytes(scratch_ / "PKT.)2(", "partial");
  WriteFileBytes(scratch_ / "PKT.VSK", "old");
  fs::create_directory(scratch_ / "outside");
  WriteFileBytes(scratch_ / "outside" / "target", "kept");
  fs::create_symlink(scratch_ / "outside" / "target", scratch_ / "LINK.)2(");
  RunAndForget({host::AddFatalRemoveUnfinished(Dos(scratch_ / "PKT.)2(")),
                host::AddFatalRemoveUnfinished(Dos(scratch_ / "LINK.)2("))});
  EXPECT_FALSE(fs::exists(scratch_ / "PKT.)2("));
  EXPECT_EQ(ReadFileBytes(scratch_ / "PKT.VSK"), "old");
  EXPECT_TRUE(fs::is_symlink(scratch_ / "LINK.)2("));
  EXPECT_EQ(ReadFileBytes(scratch_ / "outside" / "target"), "kept");
}

// Only what is still empty goes: a packet written to, or a directory another
// run still uses, stays.
TEST_F(FatalCleanup, EmptyFilesAndDirectoriesGoOthersStay) {
  WriteFileBytes(scratch_ / "EMPTY.VSK", "");
  WriteFileBytes(scratch_ / "FULL.VSK", "data");
  fs::create_directory(scratch_ / "emptydir");
  fs::create_directories(scratch_ / "useddir" / "R2");
  const std::vector<int> ids = {host::AddFatalRemoveEmptyFile(Dos(scratch_ / "EMPTY.VSK")),
                                host::AddFatalRemoveEmptyFile(Dos(scratch_ / "FULL.VSK")),
                                host::AddFatalRemoveEmptyDirectory(Dos(scratch_ / "emptydir")),
                                host::AddFatalRemoveEmptyDirectory(Dos(scratch_ / "useddir"))};
  for (int id : ids) ASSERT_NE(id, 0);
  RunAndForget(ids);
  EXPECT_FALSE(fs::exists(scratch_ / "EMPTY.VSK"));
  EXPECT_EQ(ReadFileBytes(scratch_ / "FULL.VSK"), "data");
  EXPECT_FALSE(fs::exists(scratch_ / "emptydir"));
  EXPECT_TRUE(fs::exists(scratch_ / "useddir" / "R2"));
}

// The parent's "remove if empty" was registered first, so it only succeeds
// when the tree inside it is removed before it.
TEST_F(FatalCleanup, EntriesRunNewestFirst) {
  fs::create_directories(scratch_ / "$$FM$$" / "R1");
  WriteFileBytes(scratch_ / "$$FM$$" / "R1" / "copy.pas", "x");
  const int parent = host::AddFatalRemoveEmptyDirectory(Dos(scratch_ / "$$FM$$"));
  const int tree = host::AddFatalRemoveTree(Dos(scratch_ / "$$FM$$" / "R1"));
  RunAndForget({parent, tree});
  EXPECT_FALSE(fs::exists(scratch_ / "$$FM$$"));
}

TEST_F(FatalCleanup, AFullRegistryRefusesAndARemovedEntryNeitherRunsNorHoldsItsSlot) {
  WriteFileBytes(scratch_ / "GONE", "");
  WriteFileBytes(scratch_ / "STAYS", "");
  std::vector<int> ids;
  ids.push_back(host::AddFatalRemoveEmptyFile(Dos(scratch_ / "STAYS")));
  while (ids.size() < 8) ids.push_back(host::AddFatalRemoveEmptyFile(Dos(scratch_ / "GONE")));
  for (int id : ids) ASSERT_NE(id, 0);
  EXPECT_EQ(host::AddFatalRemoveEmptyFile(Dos(scratch_ / "GONE")), 0) << "full";
  host::RemoveFatalCleanup(ids.front());
  host::RemoveFatalCleanup(ids.front());  // a second removal is ignored
  ids.front() = host::AddFatalRemoveEmptyFile(Dos(scratch_ / "GONE"));
  EXPECT_NE(ids.front(), 0) << "the removed entry's slot is free again";
  RunAndForget(ids);
  EXPECT_FALSE(fs::exists(scratch_ / "GONE"));
  EXPECT_TRUE(fs::exists(scratch_ / "STAYS"));
}

// The handler runs the clean-up before the process ends by the signal.
TEST_F(FatalCleanup, AFatalSignalRunsTheCleanUp) {
  const std::string tree = Dos(scratch_ / "R1");
  for (int signal : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(strsignal(signal));
    fs::create_directories(scratch_ / "R1" / "sub");
    WriteFileBytes(scratch_ / "R1" / "sub" / "copy.pas", "x");
    EXPECT_EXIT(
        {
          rlimit noCore;  // the signal's core file is not wanted in the test's folder
          noCore.rlim_cur = noCore.rlim_max = 0;
          setrlimit(RLIMIT_CORE, &noCore);
          host::InstallSignalPath();
          host::AddFatalRemoveTree(tree);
          raise(signal);
        },
        ::testing::KilledBySignal(signal), "");
    EXPECT_FALSE(fs::exists(scratch_ / "R1"));
  }
}

}  // namespace
