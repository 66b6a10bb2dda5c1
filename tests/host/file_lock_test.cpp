// The write lock: one holder at a time, the wait and its giving up, a file
// made under the lock, and a waiter that follows the file a rename put in
// place instead of keeping the lock of the one it replaced.
#include "host/file_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/dos_fs.h"
#include "test_support.h"

namespace {

using host::FileLock;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// Locks of two open files conflict even inside one process, so a second
// FileLock stands in for another program.
TEST(FileLock, ASecondWriterWaitsAndMayGiveUp) {
  ScratchDir dir;
  dir.Enter();
  WriteFileBytes(dir / "P.VSK", "packet");
  FileLock holder, waiter;
  ASSERT_EQ(holder.Acquire("P.VSK", false, nullptr), status::kOk);
  std::vector<int64_t> asked;
  EXPECT_EQ(waiter.Acquire("P.VSK", false,
                           [&asked](int64_t waited) {
                             asked.push_back(waited);
                             return asked.size() < 3;
                           }),
            status::kLockedElsewhere);
  EXPECT_FALSE(waiter.Held());
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[0], 0);  // the first question, when a notice is due
  EXPECT_LE(asked[1], asked[2]);

  // Let go while the waiter asks: it gets the lock.
  EXPECT_EQ(waiter.Acquire("P.VSK", false,
                           [&holder](int64_t) {
                             holder.Release();
                             return true;
                           }),
            status::kOk);
  EXPECT_TRUE(waiter.Covers("P.VSK"));
}

TEST(FileLock, AMissingFileIsMadeOnlyWhenAsked) {
  ScratchDir dir;
  dir.Enter();
  FileLock lock;
  EXPECT_EQ(lock.Acquire("NEW.VSK", false, nullptr), status::kFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(dir / "NEW.VSK"));
  ASSERT_EQ(lock.Acquire("NEW.VSK", true, nullptr), status::kOk);
  EXPECT_TRUE(lock.Created());
  EXPECT_EQ(std::filesystem::file_size(dir / "NEW.VSK"), 0u);
  // A link planted where the file would be made is neither followed nor made.
  std::filesystem::create_symlink(dir / "elsewhere", dir / "LINK.VSK");
  FileLock other;
  EXPECT_NE(other.Acquire("LINK.VSK", true, nullptr), status::kOk);
  EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
  // Only a regular file is a packet to lock.
  std::filesystem::create_directory(dir / "DIR.VSK");
  EXPECT_EQ(other.Acquire("DIR.VSK", false, nullptr), status::kAccessDenied);
}

// The holder puts a new file in place by rename while another waits: the
// waiter must end up holding the file now under the name, and only once
// the holder has let go of it.
TEST(FileLock, AWaiterFollowsTheFileARenamePutInPlace) {
  ScratchDir dir;
  dir.Enter();
  WriteFileBytes(dir / "P.VSK", "old");
  FileLock holder, waiter;
  ASSERT_EQ(holder.Acquire("P.VSK", false, nullptr), status::kOk);
  int questions = 0;
  bool replaced = false;
  const host::DosError result = waiter.Acquire("P.VSK", false, [&](int64_t) {
    ++questions;
    if (!replaced) {
      // The holder's rewrite: the new file locked, renamed over, the old let go.
      WriteFileBytes(dir / "P.)2(", "new");
      host::DosFile output;
      FileLock outputLock;
      EXPECT_EQ(output.Open("P.)2(", host::OpenMode::ReadOnly), status::kOk);
      EXPECT_EQ(outputLock.Lock(output), status::kOk);
      EXPECT_EQ(host::ReplaceFile("P.)2(", "P.VSK"), status::kOk);
      holder = std::move(outputLock);
      replaced = true;
      return true;
    }
    holder.Release();
    return true;
  });
  EXPECT_EQ(result, status::kOk);
  EXPECT_EQ(questions, 2) << "the lock of the replaced file is not the packet's";
  EXPECT_TRUE(waiter.Covers("P.VSK"));
  EXPECT_EQ(testing_support::ReadFileBytes(dir / "P.VSK"), "new");
}

}  // namespace
