// File-system calls by name: erase, rename, attributes, dates, sizes,
// directories and free space.
#include "host/dos_fs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>

#include "host/dos_file.h"
#include "host/dos_time.h"
#include "test_support.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace attr = host::attr;
namespace fs = std::filesystem;

// Checks the host calls that take a file or directory by its DOS name instead of an open handle.
// Each test enters a scratch directory, plants entries there, calls with names in other case, and
// then looks at the disk under the exact spelling. The steps within a test build on each other, so
// a file renamed or removed early is the starting point of later checks. For plain files a missing
// last component gives kFileNotFound and a missing directory before it kPathNotFound.
TEST(DosFs, EraseAndRenameThroughUpperCaseNames) {
  ScratchDir dir;
  dir.Enter();
  WriteFileBytes(dir / "a.pas", "A");
  WriteFileBytes(dir / "b.pas", "B");
  EXPECT_EQ(host::RenameFile("A.PAS", "B.PAS"), status::kAccessDenied);  // target exists
  EXPECT_EQ(ReadFileBytes(dir / "b.pas"), "B");
  ASSERT_EQ(host::RenameFile("A.PAS", "C.PAS"), status::kOk);
  EXPECT_EQ(ReadFileBytes(dir / "C.PAS"), "A");
  EXPECT_FALSE(fs::exists(dir / "a.pas"));
  // Only the spelling changes when the target is the source itself.
  ASSERT_EQ(host::RenameFile("B.PAS", "B.Pas"), status::kOk);
  EXPECT_TRUE(fs::exists(dir / "B.Pas"));
  EXPECT_FALSE(fs::exists(dir / "b.pas"));
  // The source is a full path and the target a relative one. Both lead to the same file, so this
  // must count as a respelling and not as an existing target.
  ASSERT_EQ(host::RenameFile((dir.path() / "B.PAS").string(), "b.pas"), status::kOk);
  EXPECT_TRUE(fs::exists(dir / "b.pas"));
  // The new spelling is the one a host name would get: a trailing dot or
  // separator is no part of it, and a host file spelt with the dot stays.
  WriteFileBytes(dir / "B.PAS.", "other");
  ASSERT_EQ(host::RenameFile("B.PAS", "B.PAS."), status::kOk);
  EXPECT_EQ(ReadFileBytes(dir / "B.PAS"), "B");
  EXPECT_EQ(ReadFileBytes(dir / "B.PAS."), "other");
  // Brings back the lower-case spelling, which the hard-link step below uses directly on the host.
  ASSERT_EQ(host::RenameFile("B.PAS", "b.pas"), status::kOk);
  fs::remove(dir / "B.PAS.");
  fs::create_directory(dir / "Docs");
  ASSERT_EQ(host::RenameFile("DOCS", "docs\\"), status::kOk);
  EXPECT_TRUE(fs::is_directory(dir / "docs"));
  fs::remove(dir / "docs");
  // A hard link is another file name: the rename is refused, both stay.
  fs::create_hard_link(dir / "b.pas", dir / "link.pas");
  // Both names lead to one inode, so comparing inodes alone would mistake this for a respelling.
  // The host's rename would not help: for two links to the same file POSIX has it succeed and do
  // nothing.
  EXPECT_EQ(host::RenameFile("B.PAS", "LINK.PAS"), status::kAccessDenied);
  EXPECT_TRUE(fs::exists(dir / "b.pas"));
  fs::remove(dir / "link.pas");

  fs::create_directory(dir / "sub");
  // The directory part is found as sub ignoring case, while D.PAS does not exist yet and keeps the
  // spelling given.
  ASSERT_EQ(host::RenameFile("C.PAS", "SUB\\D.PAS"), status::kOk);
  EXPECT_EQ(ReadFileBytes(dir / "sub" / "D.PAS"), "A");

  EXPECT_EQ(host::RenameFile("MISSING", "X"), status::kFileNotFound);
  EXPECT_EQ(host::RenameFile("B.PAS", "NODIR\\X"), status::kPathNotFound);
  EXPECT_EQ(host::RenameFile("C:\\B.PAS", "X"), status::kInvalidDrive);

  ASSERT_EQ(host::EraseFile("SUB\\d.PAS"), status::kOk);
  EXPECT_FALSE(fs::exists(dir / "sub" / "D.PAS"));
  EXPECT_EQ(host::EraseFile("SUB\\D.PAS"), status::kFileNotFound);
  EXPECT_EQ(host::EraseFile("NODIR\\D.PAS"), status::kPathNotFound);
  // A directory is not erased as a file, even an empty one.
  EXPECT_EQ(host::EraseFile("SUB"), status::kAccessDenied);
}

TEST(DosFs, ReplaceTakesTheOldNameInOneStepAndSparesReadOnlyFiles) {
  ScratchDir dir;
  dir.Enter();
  WriteFileBytes(dir / "crt.vsk", "old");
  WriteFileBytes(dir / "CRT.FIL", "new");
  ASSERT_EQ(host::ReplaceFile("CRT.FIL", "CRT.VSK"), status::kOk);
  EXPECT_EQ(ReadFileBytes(dir / "crt.vsk"), "new");  // the old file's spelling stays
  EXPECT_FALSE(fs::exists(dir / "CRT.FIL"));
  // The first replacement used up CRT.FIL, so now the source is missing.
  EXPECT_EQ(host::ReplaceFile("CRT.FIL", "CRT.VSK"), status::kFileNotFound);
  WriteFileBytes(dir / "CRT.FIL", "newer");
  // Here the source exists and the target does not. ReplaceFile needs a file to replace and does
  // not fall back to a plain rename.
  EXPECT_EQ(host::ReplaceFile("CRT.FIL", "MISSING.VSK"), status::kFileNotFound);
  // A host rename asks for write permission on the directory, not on the file it replaces, so mode
  // 0444 alone would not stop it. The refusal has to come from ReplaceFile.
  chmod((dir / "crt.vsk").c_str(), 0444);
  EXPECT_EQ(host::ReplaceFile("CRT.FIL", "CRT.VSK"), status::kAccessDenied);
  EXPECT_EQ(ReadFileBytes(dir / "crt.vsk"), "new");
  EXPECT_TRUE(host::IsSameFile("CRT.VSK", (dir.path() / "crt.vsk").string()));
  EXPECT_FALSE(host::IsSameFile("CRT.VSK", "CRT.FIL"));
  // A missing file is the same as no other; the answer is false and not an error.
  EXPECT_FALSE(host::IsSameFile("CRT.VSK", "MISSING.VSK"));
}

TEST(DosFs, ReadOnlyFileResistsEraseUntilArchiveAttributeIsSet) {
  ScratchDir dir;
  dir.Enter();
  WriteFileBytes(dir / "keep.txt", "data");
  uint8_t attributes = 0;
  ASSERT_EQ(host::GetAttributes("KEEP.TXT", attributes), status::kOk);
  // A plain writable file reads as kArchive without anyone having set it.
  EXPECT_EQ(attributes, attr::kArchive);
  ASSERT_EQ(host::SetAttributes("KEEP.TXT", attr::kReadOnly | attr::kArchive), status::kOk);
  // The read-only attribute lives in the owner's write bit, so it is visible to host programs as
  // well.
  EXPECT_EQ(fs::status(dir / "keep.txt").permissions() & fs::perms::owner_write, fs::perms::none);
  ASSERT_EQ(host::GetAttributes("KEEP.TXT", attributes), status::kOk);
  EXPECT_EQ(attributes, attr::kReadOnly | attr::kArchive);
  // Unlinking on the host depends on the directory's permissions, so the file's own mode would not
  // prevent it; EraseFile must honour the attribute.
  EXPECT_EQ(host::EraseFile("KEEP.TXT"), status::kAccessDenied);
  EXPECT_TRUE(fs::exists(dir / "keep.txt"));
  // SetAttributes replaces the whole set: passing kArchive without kReadOnly makes the file
  // writable again.
  ASSERT_EQ(host::SetAttributes("KEEP.TXT", attr::kArchive), status::kOk);
  ASSERT_EQ(host::GetAttributes("KEEP.TXT", attributes), status::kOk);
  EXPECT_EQ(attributes, attr::kArchive);
  EXPECT_EQ(host::EraseFile("KEEP.TXT"), status::kOk);
}

// A leading dot marks .hidden as hidden, but "." and ".." must stay plain directories although
// they begin with a dot too.
TEST(DosFs, AttributesFromTypeAndName) {
  ScratchDir dir;
  dir.Enter();
  fs::create_directory(dir / "Docs");
  WriteFileBytes(dir / ".hidden", "");
  struct Case {
    const char* path;
    uint8_t expected;
  } cases[] = {
      {"DOCS", attr::kDirectory},
      {"docs\\", attr::kDirectory},
      {".HIDDEN", attr::kHidden | attr::kArchive},
      {".", attr::kDirectory},
      {"..", attr::kDirectory},
  };
  for (const auto& c : cases) {
    // 0xFF matches no expected value, so a call that returned kOk without storing a result would
    // be caught.
    uint8_t attributes = 0xFF;
    EXPECT_EQ(host::GetAttributes(c.path, attributes), status::kOk) << c.path;
    EXPECT_EQ(attributes, c.expected) << c.path;
  }
  uint8_t attributes = 0;
  EXPECT_EQ(host::GetAttributes("NONE", attributes), status::kFileNotFound);
  EXPECT_EQ(host::GetAttributes("NODIR\\NONE", attributes), status::kPathNotFound);
  // Refused even though the value is the attribute the directory already has.
  EXPECT_EQ(host::SetAttributes("DOCS", attr::kDirectory), status::kAccessDenied);
  EXPECT_EQ(host::SetAttributes("NONE", attr::kArchive), status::kFileNotFound);
}

TEST(DosFs, DateTimeRoundTripsAndEarlyTimesReadAs1980) {
  ScratchDir dir;
  dir.Enter();
  WriteFileBytes(dir / "when.txt", "");
  for (uint32_t packed : {host::PackDateTime({1980, 1, 1, 0, 0, 0, 0, 0}), host::PackDateTime({1999, 12, 31, 0, 23, 59, 58, 0}),
                          host::PackDateTime({2024, 7, 15, 0, 12, 30, 4, 0})}) {
    ASSERT_EQ(host::SetFileDateTime("WHEN.TXT", packed), status::kOk);
    uint32_t read = 0;
    ASSERT_EQ(host::GetFileDateTime("WHEN.TXT", read), status::kOk);
    EXPECT_EQ(read, packed);
  }
  // 100000 seconds is a little under 28 hours after the epoch, so the date is in January 1970 in
  // every time zone and lies before the first year DOS can hold.
  struct utimbuf early {100000, 100000};  // January 1970
  ASSERT_EQ(utime((dir / "when.txt").c_str(), &early), 0);
  uint32_t read = 0;
  ASSERT_EQ(host::GetFileDateTime("WHEN.TXT", read), status::kOk);
  // The high word is the date, with the year since 1980 from bit 9, the month from bit 5 and the
  // day below: 0 + 32 + 1 = 0x21 is 1 January 1980. The low word, midnight, is 0.
  EXPECT_EQ(read, 0x00210000u);
  EXPECT_EQ(host::SetFileDateTime("NONE", read), status::kFileNotFound);
  EXPECT_EQ(host::GetFileDateTime("NONE", read), status::kFileNotFound);
}

// A directory exists, so asking for its size gives kAccessDenied and not kFileNotFound.
TEST(DosFs, FileSize) {
  ScratchDir dir;
  dir.Enter();
  WriteFileBytes(dir / "five", "12345");
  fs::create_directory(dir / "d");
  int64_t size = -1;
  EXPECT_EQ(host::GetFileSize("FIVE", size), status::kOk);
  EXPECT_EQ(size, 5);
  EXPECT_EQ(host::GetFileSize("D", size), status::kAccessDenied);
  EXPECT_EQ(host::GetFileSize("SIX", size), status::kFileNotFound);
}

TEST(DosFs, Directories) {
  ScratchDir dir;
  dir.Enter();
  ASSERT_EQ(host::MakeDirectory("$$FM$$"), status::kOk);
  EXPECT_TRUE(fs::is_directory(dir / "$$FM$$"));
  // The host could hold both spellings side by side; in DOS terms the directory is already there.
  EXPECT_EQ(host::MakeDirectory("$$fm$$"), status::kAccessDenied);
  EXPECT_EQ(host::MakeDirectory("NODIR\\SUB"), status::kPathNotFound);
  ASSERT_EQ(host::ChangeDirectory("$$fm$$"), status::kOk);
  EXPECT_EQ(fs::current_path(), fs::canonical(dir / "$$FM$$"));
  std::string current = host::CurrentDirectory();
  // The last seven characters are the backslash and the six of the name. They show the spelling on
  // disk, not the lower case given to ChangeDirectory.
  EXPECT_EQ(current.substr(current.size() - 7), "\\$$FM$$");
  // The bare name lands inside $$FM$$, the current directory by now, and keeps it from being
  // removed below.
  WriteFileBytes("inside", "x");
  ASSERT_EQ(host::ChangeDirectory(".."), status::kOk);
  EXPECT_EQ(host::RemoveDirectory("$$FM$$"), status::kAccessDenied);  // not empty
  fs::remove(dir / "$$FM$$" / "inside");
  EXPECT_EQ(host::RemoveDirectory("$$FM$$"), status::kOk);
  // For directory calls a missing last component is kPathNotFound too, unlike the file calls.
  EXPECT_EQ(host::RemoveDirectory("$$FM$$"), status::kPathNotFound);
  EXPECT_EQ(host::ChangeDirectory("$$FM$$"), status::kPathNotFound);
  EXPECT_EQ(host::ChangeDirectory("C:\\"), status::kInvalidDrive);
  WriteFileBytes(dir / "plain", "");
  EXPECT_EQ(host::ChangeDirectory("PLAIN"), status::kPathNotFound);
  // The argument names an entry and the directory holding it is what gets synced, so a plain file
  // is fine here while a missing parent is not.
  EXPECT_EQ(host::SyncDirectoryOf("PLAIN"), status::kOk);
  EXPECT_EQ(host::SyncDirectoryOf("NODIR\\FILE"), status::kPathNotFound);
}

TEST(DosFs, DiskFreeMeasuresNearestExistingDirectory) {
  ScratchDir dir;
  dir.Enter();
  int64_t here = host::DiskFree("");
  EXPECT_GT(here, 0);
  // None of the three components exists, so the measurement falls back to the current directory.
  EXPECT_GT(host::DiskFree("NOT\\YET\\MADE"), 0);
  // The result has no separate status, so -1 stands for failure and callers must tell it from 0
  // bytes free.
  EXPECT_EQ(host::DiskFree("C:\\"), -1);
}

}  // namespace
