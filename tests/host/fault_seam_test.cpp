// The fault seam: a chosen read, write, rename, create, flush or close
// fails, and the calls are counted.
#include "host/fault_seam.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/dos_file.h"
#include "host/dos_fs.h"
#include "test_support.h"

namespace {

using host::DosFile;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace fault = host::fault;

class FaultSeam : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Enter();
    // Armed faults and counts belong to the process, not to a fixture object, so they are cleared
    // before each test.
    fault::Reset();
  }
  // Runs even when an ASSERT ends a test early, so a fault that never fired can't hit a later
  // test.
  void TearDown() override { fault::Reset(); }
  ScratchDir dir_;
};

TEST_F(FaultSeam, NthWriteFailsOnceWithoutWriting) {
  DosFile file;
  ASSERT_EQ(file.Create("OUT.DAT"), status::kOk);
  // Picks the second write. The fault fires once, so the third write goes through again.
  fault::Arm(fault::Kind::Write, 2, status::kDiskWriteError);
  EXPECT_EQ(file.Write("one", 3), status::kOk);
  EXPECT_EQ(file.Write("two", 3), status::kDiskWriteError);
  EXPECT_EQ(file.Write("six", 3), status::kOk);
  // The failed write is counted too.
  EXPECT_EQ(fault::Count(fault::Kind::Write), 3);
  ASSERT_EQ(file.Close(), status::kOk);
  // The failed write left no gap: "six" follows "one" directly, so the file position did not move
  // either.
  EXPECT_EQ(ReadFileBytes(dir_ / "OUT.DAT"), "onesix");
}

TEST_F(FaultSeam, ReadRenameCreateFlushAndCloseFailWithTheChosenError) {
  WriteFileBytes(dir_ / "IN.DAT", "data");
  DosFile file;
  ASSERT_EQ(file.Open("IN.DAT", host::OpenMode::ReadOnly), status::kOk);
  fault::Arm(fault::Kind::Read, 1, status::kDiskReadError);
  char buffer[8];
  // Starts at a value no read here could give, so the 0 below shows that a failing Read sets the
  // count itself.
  size_t got = 99;
  EXPECT_EQ(file.Read(buffer, sizeof buffer, got), status::kDiskReadError);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(file.Read(buffer, sizeof buffer, got), status::kOk);
  // All four bytes are still there, so the failed read consumed nothing.
  EXPECT_EQ(got, 4u);
  file.Close();

  fault::Arm(fault::Kind::Rename, 1, status::kAccessDenied);
  // The fault comes before the rename takes effect: the old name still exists and the same call
  // then succeeds.
  EXPECT_EQ(host::RenameFile("IN.DAT", "MOVED.DAT"), status::kAccessDenied);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "IN.DAT"));
  EXPECT_EQ(host::RenameFile("IN.DAT", "MOVED.DAT"), status::kOk);

  fault::Arm(fault::Kind::Create, 1, status::kWriteProtected);
  // The fault must strike before the file is opened for creation, as that would empty an existing
  // file.
  EXPECT_EQ(file.Create("MOVED.DAT"), status::kWriteProtected);
  EXPECT_EQ(ReadFileBytes(dir_ / "MOVED.DAT"), "data");  // not truncated
  EXPECT_EQ(fault::Count(fault::Kind::Create), 1);

  // Flushes of a file and of a directory count as one kind.
  fault::Arm(fault::Kind::Flush, 2, status::kDiskWriteError);
  ASSERT_EQ(file.Open("MOVED.DAT", host::OpenMode::ReadWrite), status::kOk);
  EXPECT_EQ(file.Sync(), status::kOk);
  // The file's Sync was the first flush, so the directory's is the second and takes the fault. The
  // next Sync of the file works again.
  EXPECT_EQ(host::SyncDirectoryOf("MOVED.DAT"), status::kDiskWriteError);
  EXPECT_EQ(file.Sync(), status::kOk);
  EXPECT_EQ(fault::Count(fault::Kind::Flush), 3);

  // A failed close closes all the same.
  fault::Arm(fault::Kind::Close, 1, status::kDiskWriteError);
  // The error is reported, but the object must not stay open after it, so a caller need not close
  // again.
  EXPECT_EQ(file.Close(), status::kDiskWriteError);
  EXPECT_FALSE(file.IsOpen());
}

TEST_F(FaultSeam, CountsPerKindAndResets) {
  // With 0 as the number no call fails, so the seam only counts: all five writes succeed.
  fault::Arm(fault::Kind::Write, 0, status::kDiskWriteError);
  DosFile file;
  ASSERT_EQ(file.Create("A"), status::kOk);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(file.Write("x", 1), status::kOk);
  EXPECT_EQ(fault::Count(fault::Kind::Write), 5);
  EXPECT_EQ(fault::Count(fault::Kind::Create), 1);  // counted since Reset
  fault::Reset();
  // Reset clears the counts of both kinds, not just the one that was armed.
  EXPECT_EQ(fault::Count(fault::Kind::Write), 0);
  EXPECT_EQ(fault::Count(fault::Kind::Create), 0);
}

}  // namespace
