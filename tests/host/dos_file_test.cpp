// DosFile: create, open, positioned reads and writes, sizes, dates, and the
// DOS errors of the failure paths.
#include "host/dos_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "host/dos_fs.h"
#include "host/dos_time.h"
#include "test_support.h"

namespace {

using host::DosFile;
using host::OpenMode;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// Drives host::DosFile against real files and checks both the status each call returns and what is
// on disk afterwards. Most tests enter a scratch directory first, because the DOS names they pass
// are resolved against the current directory. Tests that write then close the file and read its
// bytes back through the test helpers, independently of DosFile. ReadAll begins at the current
// position, takes at most 64 bytes and moves the position on, so callers seek first and keep their
// contents short.
std::string ReadAll(DosFile& file) {
  std::string text(64, '\0');
  size_t got = 0;
  EXPECT_EQ(file.Read(text.data(), text.size(), got), status::kOk);
  text.resize(got);
  return text;
}

TEST(DosFile, CreateWriteSeekReadTruncate) {
  ScratchDir dir;
  dir.Enter();
  DosFile file;
  ASSERT_EQ(file.Create("New.Dat"), status::kOk);
  EXPECT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Name(), "New.Dat");
  ASSERT_EQ(file.Write("hello world", 11), status::kOk);
  int64_t size = 0, position = 0;
  EXPECT_EQ(file.Size(size), status::kOk);
  EXPECT_EQ(size, 11);
  // Of the eleven bytes, position 6 leaves "world"; reading those five brings the position back to
  // 11, the end.
  ASSERT_EQ(file.Seek(6), status::kOk);
  EXPECT_EQ(ReadAll(file), "world");
  EXPECT_EQ(file.Position(position), status::kOk);
  EXPECT_EQ(position, 11);
  // Truncate cuts at the current position, so this seek decides what survives: 5 keeps "hello".
  ASSERT_EQ(file.Seek(5), status::kOk);
  ASSERT_EQ(file.Truncate(), status::kOk);
  EXPECT_EQ(file.Sync(), status::kOk);
  // A negative position is an error, not a seek to the start.
  EXPECT_EQ(file.Seek(-1), status::kInvalidFunction);
  EXPECT_EQ(file.Close(), status::kOk);
  EXPECT_FALSE(file.IsOpen());
  // The new file is created with the name as spelt.
  EXPECT_EQ(ReadFileBytes(dir / "New.Dat"), "hello");
}

TEST(DosFile, OpenFindsNameIgnoringCaseAndCreateTruncatesIt) {
  ScratchDir dir;
  dir.Enter();
  WriteFileBytes(dir / "a.pas", "program a;");
  DosFile file;
  ASSERT_EQ(file.Open("A.PAS", OpenMode::ReadOnly), status::kOk);
  EXPECT_EQ(ReadAll(file), "program a;");
  // The refusal comes from the mode of this open, not from the file: the same file opens for
  // writing just below.
  EXPECT_EQ(file.Write("x", 1), status::kAccessDenied);
  ASSERT_EQ(file.Close(), status::kOk);
  ASSERT_EQ(file.Open("A.PAS", OpenMode::WriteOnly), status::kOk);
  size_t got = 0;
  char byte;
  EXPECT_EQ(file.Read(&byte, 1, got), status::kAccessDenied);
  ASSERT_EQ(file.Close(), status::kOk);
  ASSERT_EQ(file.Create("A.PAS"), status::kOk);
  ASSERT_EQ(file.Write("new", 3), status::kOk);
  ASSERT_EQ(file.Close(), status::kOk);
  EXPECT_EQ(ReadFileBytes(dir / "a.pas"), "new");
  // A single directory entry shows that Create took over the name a.pas and did not add A.PAS
  // beside it, which a host file system that tells case apart would allow.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The 100000 bytes come through a 70000-byte buffer as 70000, then 30000, then 0. A short count is
// still kOk, so a caller sees the end of the file by the count and not by the status.
TEST(DosFile, ReadStopsShortOnlyAtEndOfFile) {
  ScratchDir dir;
  dir.Enter();
  std::string content(100000, 'z');
  WriteFileBytes(dir / "BIG", content);
  DosFile file;
  ASSERT_EQ(file.Open("big", OpenMode::ReadWrite), status::kOk);
  std::string buffer(70000, '\0');
  size_t got = 0;
  ASSERT_EQ(file.Read(buffer.data(), buffer.size(), got), status::kOk);
  EXPECT_EQ(got, 70000u);
  ASSERT_EQ(file.Read(buffer.data(), buffer.size(), got), status::kOk);
  EXPECT_EQ(got, 30000u);
  ASSERT_EQ(file.Read(buffer.data(), buffer.size(), got), status::kOk);
  EXPECT_EQ(got, 0u);
}

// A missing last component is kFileNotFound; a missing directory before it, or a plain file used
// as one, is kPathNotFound. A directory opened as a file is kAccessDenied, and so is opening a
// read-only file in a mode that writes.
TEST(DosFile, FailuresGiveDosErrors) {
  ScratchDir dir;
  dir.Enter();
  std::filesystem::create_directory(dir / "sub");
  WriteFileBytes(dir / "locked.txt", "keep");
  ASSERT_EQ(host::SetAttributes("LOCKED.TXT", host::attr::kReadOnly), status::kOk);
  struct Case {
    const char* path;
    OpenMode mode;
    host::DosError expected;
  } opens[] = {
      {"MISSING.TXT", OpenMode::ReadOnly, status::kFileNotFound},
      {"NODIR\\MISSING.TXT", OpenMode::ReadOnly, status::kPathNotFound},
      {"LOCKED.TXT\\X", OpenMode::ReadOnly, status::kPathNotFound},
      {"SUB", OpenMode::ReadOnly, status::kAccessDenied},
      {"LOCKED.TXT", OpenMode::WriteOnly, status::kAccessDenied},
      {"LOCKED.TXT", OpenMode::ReadWrite, status::kAccessDenied},
      {"C:\\LOCKED.TXT", OpenMode::ReadOnly, status::kInvalidDrive},
  };
  // Every case gets a new DosFile, so that no handle can carry over, and a failed open must leave
  // it closed.
  for (const auto& c : opens) {
    DosFile file;
    EXPECT_EQ(file.Open(c.path, c.mode), c.expected) << c.path;
    EXPECT_FALSE(file.IsOpen());
  }
  DosFile file;
  EXPECT_EQ(file.Create("LOCKED.TXT"), status::kAccessDenied);
  EXPECT_EQ(file.Create("SUB"), status::kAccessDenied);
  EXPECT_EQ(file.Create("NODIR\\NEW.TXT"), status::kPathNotFound);
  EXPECT_EQ(ReadFileBytes(dir / "locked.txt"), "keep");

  // None of the creates above succeeded, so file holds no handle here. Even Close reports that
  // instead of passing silently.
  size_t got = 0;
  char byte;
  EXPECT_EQ(file.Read(&byte, 1, got), status::kInvalidHandle);
  EXPECT_EQ(file.Write(&byte, 1), status::kInvalidHandle);
  EXPECT_EQ(file.Close(), status::kInvalidHandle);
}

// On Linux /dev/full fails each write with ENOSPC, which tests the full-disk path without filling
// a disk. Opening succeeds; the error appears at the write.
TEST(DosFile, WriteToFullDeviceIsDiskWriteError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device";
  DosFile file;
  ASSERT_EQ(file.Open("/dev/full", OpenMode::WriteOnly), status::kOk);
  EXPECT_EQ(file.Write("x", 1), status::kDiskWriteError);
}

// The host sets the modification time anew at each write, so a date set in the middle has to
// outlast "second". It is checked through the open handle and again by name after Close, where a
// late update would show.
TEST(DosFile, DateTimeSetOnOpenFileSurvivesLaterWritesAndClose) {
  ScratchDir dir;
  dir.Enter();
  // DOS times count seconds in steps of two. The even 22 here and 58 below therefore come back
  // unchanged, where 23 would read back as 22.
  const uint32_t packed = host::PackDateTime({1994, 11, 5, 0, 13, 45, 22, 0});
  DosFile file;
  ASSERT_EQ(file.Create("STAMP.TXT"), status::kOk);
  ASSERT_EQ(file.Write("first", 5), status::kOk);
  ASSERT_EQ(file.SetDateTime(packed), status::kOk);
  ASSERT_EQ(file.Write("second", 6), status::kOk);
  uint32_t read = 0;
  EXPECT_EQ(file.GetDateTime(read), status::kOk);
  EXPECT_EQ(read, packed);
  ASSERT_EQ(file.Close(), status::kOk);
  ASSERT_EQ(host::GetFileDateTime("stamp.txt", read), status::kOk);
  EXPECT_EQ(read, packed);

  // On a file open for reading the time applies at once.
  const uint32_t other = host::PackDateTime({2001, 2, 28, 0, 23, 59, 58, 0});
  ASSERT_EQ(file.Open("STAMP.TXT", OpenMode::ReadOnly), status::kOk);
  ASSERT_EQ(file.SetDateTime(other), status::kOk);
  // Reading by name while the handle is still open shows that the time has reached the file
  // without waiting for Close.
  ASSERT_EQ(host::GetFileDateTime("STAMP.TXT", read), status::kOk);
  EXPECT_EQ(read, other);
  ASSERT_EQ(file.GetDateTime(read), status::kOk);
  EXPECT_EQ(read, other);
}

// Readers on other threads each take their own handle on the file one has
// open: the same file after another has been put under its name, read
// from its own position, and never for writing.
TEST(DosFile, OpenAgainReadsTheOpenFileFromAPositionOfItsOwn) {
  ScratchDir dir;
  dir.Enter();
  WriteFileBytes(dir / "P.VSK", "old packet");
  WriteFileBytes(dir / "NEW", "new packet");
  DosFile first, again, none;
  ASSERT_EQ(first.Open("P.VSK", OpenMode::ReadOnly), status::kOk);
  ASSERT_EQ(first.Seek(4), status::kOk);
  // first keeps referring to the old file although its name now leads to the new one. Opening by
  // name at this point would give "new packet".
  std::filesystem::rename(dir / "NEW", dir / "P.VSK");
  ASSERT_EQ(again.OpenAgain(first), status::kOk);
  EXPECT_EQ(ReadAll(again), "old packet");
  // first was left at 4, and the ten bytes read through again have not moved it, so "packet"
  // remains. With a shared position this read would find nothing.
  EXPECT_EQ(ReadAll(first), "packet");
  EXPECT_EQ(again.Write("x", 1), status::kAccessDenied);
  // A source that is not open has no file to share.
  EXPECT_EQ(none.OpenAgain(DosFile()), status::kInvalidHandle);
}

TEST(DosFile, MoveKeepsOneOwnerOfTheDescriptor) {
  ScratchDir dir;
  dir.Enter();
  DosFile first;
  ASSERT_EQ(first.Create("MOVE.TXT"), status::kOk);
  DosFile second = std::move(first);
  // If both objects kept the descriptor, closing one would leave the other with a number the
  // system may already have given to another file.
  EXPECT_FALSE(first.IsOpen());
  ASSERT_TRUE(second.IsOpen());
  EXPECT_EQ(second.Write("ok", 2), status::kOk);
  EXPECT_EQ(second.Close(), status::kOk);
  EXPECT_EQ(ReadFileBytes(dir / "MOVE.TXT"), "ok");
}

// Only a plain file is replaced (by a new one, never written through);
// whatever else stands at the name stays and nothing outside is written.
TEST(DosFile, CreateNeverWritesThroughWhatStandsAtTheName) {
  ScratchDir dir;
  dir.Enter();
  std::filesystem::create_directory(dir / "outside");
  const struct {
    const char* what;
    void (*plant)(const std::filesystem::path& target, const std::filesystem::path& name);
  } cases[] = {
      {"symbolic link", [](const auto& target, const auto& name) { std::filesystem::create_symlink(target, name); }},
      {"dangling symbolic link",
       [](const auto& target, const auto& name) { std::filesystem::create_symlink(target.string() + "-none", name); }},
      {"hard link", [](const auto& target, const auto& name) { std::filesystem::create_hard_link(target, name); }},
      {"FIFO", [](const auto&, const auto& name) { ASSERT_EQ(mkfifo(name.c_str(), 0600), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(dir / "outside" / "target", "kept");
    // The previous case's entry still stands here, because Create has to leave it alone. Removing
    // a link takes away the link and not its target, and removing an absent name is no error,
    // which covers the first round.
    std::filesystem::remove(dir / "P.)2(");
    c.plant(dir / "outside" / "target", dir / "P.)2(");
    DosFile file;
    EXPECT_EQ(file.Create("P.)2("), status::kAccessDenied);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadFileBytes(dir / "outside" / "target"), "kept");
    // symlink_status looks at the link itself. Following it would report the dangling link as
    // missing even though it is still there.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir / "P.)2(")));
    // A new file put there by Create would be a regular file with one name, which is what this
    // rules out. The hard link is regular too, but has a count of two. The type is tested first
    // because hard_link_count follows links and would throw on the dangling one.
    EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "P.)2(")) &&
                 std::filesystem::hard_link_count(dir / "P.)2(") == 1);
  }
  // A plain file goes and a new one takes its name, with the mode asked for.
  WriteFileBytes(dir / "PLAIN.DAT", "old");
  struct stat before, after;
  ASSERT_EQ(stat("PLAIN.DAT", &before), 0);
  DosFile file;
  ASSERT_EQ(file.Create("PLAIN.DAT", 0600), status::kOk);
  ASSERT_EQ(file.Close(), status::kOk);
  ASSERT_EQ(stat("PLAIN.DAT", &after), 0);
  EXPECT_EQ(after.st_size, 0);
  // st_mode also carries the file type, so the mask keeps just the permission bits.
  EXPECT_EQ(after.st_mode & 0777, 0600u);
}

// A file that replaces another takes its permission bits and its group.
TEST(DosFile, TakePermissionsOfCopiesModeAndGroup) {
  ScratchDir dir;
  dir.Enter();
  WriteFileBytes(dir / "OLD.VSK", "old");
  ASSERT_EQ(chmod("OLD.VSK", 0640), 0);
  // As root the group can be any; otherwise the process's own stands in.
  const gid_t group = geteuid() == 0 ? 1 : getegid();
  // An owner of -1 tells chown to leave the owner as it is; only the group is set.
  ASSERT_EQ(chown("OLD.VSK", static_cast<uid_t>(-1), group), 0);
  DosFile old, replacement;
  ASSERT_EQ(old.Open("OLD.VSK", OpenMode::ReadOnly), status::kOk);
  // Starting from 0600 makes the check below meaningful: the group's read bit in 0640 can come
  // only from TakePermissionsOf.
  ASSERT_EQ(replacement.Create("NEW.VSK", 0600), status::kOk);
  EXPECT_EQ(replacement.TakePermissionsOf(old), status::kOk);
  struct stat info;
  ASSERT_EQ(stat("NEW.VSK", &info), 0);
  // The wider mask 07777 also covers the set-user-ID, set-group-ID and sticky bits, so none of
  // those may appear either.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_gid, group);
}

}  // namespace
