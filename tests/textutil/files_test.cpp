// File helpers, the directory walk and the file search, in scratch directories.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "test_support.h"
#include "textutil/directory_walk.h"
#include "textutil/files.h"
#include "textutil/paths.h"

namespace textutil {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  // The old value is copied at once, because setenv may change or free the storage that getenv
  // points into.
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
    setenv(name, value.c_str(), 1);
  }
  // A variable that was not set before is removed again, since setting it to an empty text would
  // leave it defined.
  ~ScopedEnvironment() { hadOld_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept and the destructor uses it again, so the name must outlive the
  // object; a string literal does.
  const char* name_;
  std::string old_;
  // Tells a variable that was unset from one that was set to an empty text, as old_ is empty in
  // both cases.
  bool hadOld_ = false;
};

TEST(Files, ExistenceAndSize) {
  ScratchDir scratch;
  scratch.Enter();
  WriteFileBytes(scratch / "a.pas", "12345");
  fs::create_directory(scratch / "dir");
  // The file on disk is in lower case, so the name must be matched without regard to case.
  EXPECT_TRUE(FileExists("A.PAS"));
  EXPECT_FALSE(FileExists("DIR"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists("MISSING"));
  EXPECT_EQ(FileSize("a.pas"), 5);
  // Size 0 is also the answer for a missing file and for a directory, so a caller cannot tell
  // these from an empty file by the size.
  EXPECT_EQ(FileSize("MISSING"), 0);
  EXPECT_EQ(FileSize("DIR"), 0);
}

TEST(Files, DeleteOnlyExistingFiles) {
  ScratchDir scratch;
  scratch.Enter();
  WriteFileBytes(scratch / "a.pas", "x");
  fs::create_directory(scratch / "dir");
  EXPECT_TRUE(DeleteFile("A.PAS"));
  EXPECT_FALSE(fs::exists(scratch / "a.pas"));
  EXPECT_FALSE(DeleteFile("A.PAS"));
  EXPECT_FALSE(DeleteFile("DIR"));
  EXPECT_TRUE(fs::exists(scratch / "dir"));
}

TEST(Files, RenameRefusesAnExistingTarget) {
  ScratchDir scratch;
  scratch.Enter();
  WriteFileBytes(scratch / "from.txt", "from");
  WriteFileBytes(scratch / "to.txt", "to");
  RenameResult refused = RenameFile("FROM.TXT", "TO.TXT");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.code, kRenameTargetExists);
  // Both contents are read back: a refused rename must leave the target unwritten and the source
  // in its place.
  EXPECT_EQ(ReadFileBytes(scratch / "to.txt"), "to");
  EXPECT_EQ(ReadFileBytes(scratch / "from.txt"), "from");

  RenameResult done = RenameFile("FROM.TXT", "NEW.TXT");
  EXPECT_TRUE(done.ok);
  EXPECT_EQ(done.code, 0);
  // The new name is created on disk exactly as the call spells it, in capitals.
  EXPECT_EQ(ReadFileBytes(scratch / "NEW.TXT"), "from");

  RenameResult missing = RenameFile("GONE.TXT", "OTHER.TXT");
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.code, 0);
}

TEST(Files, ClearAndDeleteEverythingInADirectory) {
  ScratchDir scratch;
  scratch.Enter();
  fs::create_directories(scratch / "work" / "sub");
  for (const char* name : {"a.pas", "b.txt", "c"}) WriteFileBytes(scratch / "work" / name, "x");
  WriteFileBytes(scratch / "keep.pas", "outside");
  WriteFileBytes(scratch / "work" / "sub" / "d.pas", "below");
  // Looks at the owner's write bit instead of trying to write, because root may write to a file
  // whatever its mode says.
  auto ownerMayWrite = [&] {
    struct stat status;
    return stat((scratch / "work" / "a.pas").c_str(), &status) == 0 && (status.st_mode & S_IWUSR) != 0;
  };
  ASSERT_EQ(SetAttributes("WORK\\A.PAS", host::attr::kReadOnly), 0);
  EXPECT_FALSE(ownerMayWrite());
  EXPECT_EQ(ClearAttributesIn("WORK"), 0);
  EXPECT_TRUE(ownerMayWrite());

  EXPECT_EQ(DeleteAllIn("WORK\\*.PAS"), 0);
  EXPECT_FALSE(fs::exists(scratch / "work" / "a.pas"));
  EXPECT_TRUE(fs::exists(scratch / "work" / "b.txt"));
  // The DOS pattern *.* also takes a name without a dot, such as "c", but neither the subdirectory
  // nor the file below it.
  EXPECT_EQ(DeleteAllIn("WORK\\*.*"), 0);
  EXPECT_FALSE(fs::exists(scratch / "work" / "b.txt"));
  EXPECT_FALSE(fs::exists(scratch / "work" / "c"));
  EXPECT_TRUE(fs::exists(scratch / "work" / "sub" / "d.pas"));
  EXPECT_TRUE(fs::exists(scratch / "keep.pas"));
  // Working on another directory must leave the current one as it was, or later relative names
  // would point elsewhere.
  EXPECT_EQ(host::CurrentDirectory(), host::DosPathFromHost(fs::current_path().string()));
  EXPECT_EQ(DeleteAllIn("WORK\\*.*"), 0);  // nothing left: not an error
  EXPECT_NE(DeleteAllIn("MISSING\\*.*"), 0);
}

TEST(DirectoryWalk, CollectsSortedWithoutLinksOrSkippedNames) {
  ScratchDir scratch;
  scratch.Enter();
  // The directory outside/deep can be reached from root only through the link made next, so a walk
  // that follows links would show up as extra entries.
  for (const char* dir : {"root/b", "root/a/c", "root/$$FM$$/inner", "outside/deep"}) fs::create_directories(scratch / dir);
  fs::create_directory_symlink(scratch / "outside", scratch / "root" / "link");
  std::string root = host::FullPath("root");

  SortedList<std::string> all(CompareKind::String);
  CollectDirectories("root", all);
  // The start directory is part of the result, and each entry is a full path with a closing
  // backslash. The order is by bytes: "$" (0x24) comes before the letters, and a parent comes
  // before what lies in it.
  std::vector<std::string> expected = {root + "\\", root + "\\$$FM$$\\", root + "\\$$FM$$\\inner\\",
                                       root + "\\a\\", root + "\\a\\c\\", root + "\\b\\"};
  EXPECT_EQ(std::vector<std::string>(all.begin(), all.end()), expected);

  SortedList<std::string> skipping(CompareKind::String);
  // The start has a closing backslash this time and the skipped name is in the other case; neither
  // may matter. Of the six directories, $$FM$$ and the one inside it drop out, which leaves four.
  CollectDirectories("root\\", skipping, "$$fm$$");
  EXPECT_EQ(skipping.Count(), 4u);
  for (const std::string& dir : skipping) EXPECT_EQ(dir.find("$$FM$$"), std::string::npos) << dir;

  SortedList<std::string> none(CompareKind::String);
  // A start that does not exist adds nothing and raises no error; a drive letter counts as such a
  // start on this host.
  CollectDirectories("missing", none);
  CollectDirectories("C:\\", none);
  EXPECT_TRUE(none.Empty());
}

TEST(LocateFile, SearchOrder) {
  ScratchDir scratch;
  scratch.Enter();
  // The files sit in three places: the current directory, a directory on PATH and the tree below
  // HOME. The name reader.exe occurs twice in that tree, at different depths, to show which one
  // wins.
  fs::create_directories(scratch / "home" / "b" / "deep" / "sub");
  fs::create_directories(scratch / "home" / "a");
  fs::create_directories(scratch / "home" / "$$FM$$");
  fs::create_directories(scratch / "bin");
  fs::create_directories(scratch / "cwd");
  WriteFileBytes(scratch / "home" / "b" / "deep" / "reader.exe", "deep");
  WriteFileBytes(scratch / "home" / "a" / "reader.exe", "a");
  WriteFileBytes(scratch / "home" / "$$FM$$" / "only.vsk", "work");
  WriteFileBytes(scratch / "home" / "b" / "crt.vsk", "crt");
  WriteFileBytes(scratch / "home" / "b" / "deep" / "sub" / "x.txt", "sub");
  WriteFileBytes(scratch / "bin" / "tool.exe", "path");
  WriteFileBytes(scratch / "cwd" / "here.txt", "here");
  ScopedEnvironment home("HOME", (scratch / "home").string());
  // The first PATH entry does not exist, and the search has to go on to the next one.
  ScopedEnvironment path("PATH", "/nonexistent:" + (scratch / "bin").string());
  // The current directory is moved away from home and bin, so that a file found there was not
  // found by a plain relative name.
  ASSERT_EQ(chdir((scratch / "cwd").c_str()), 0);
  std::string top = host::DosPathFromHost(scratch.path().string());

  EXPECT_EQ(LocateFile("HERE.TXT"), top + "\\cwd\\here.txt");
  EXPECT_EQ(LocateFile("tool.exe"), top + "\\bin\\tool.exe");
  EXPECT_EQ(LocateFile("READER.EXE"), top + "\\home\\a\\reader.exe");  // "A" sorts before "B"
  // A pattern gives the found name back in capitals, while the plain names above come back in the
  // spelling on disk.
  EXPECT_EQ(LocateFile("*.VSK"), top + "\\home\\b\\CRT.VSK");
  EXPECT_EQ(LocateFile("ONLY.VSK"), "");  // inside a work directory
  EXPECT_EQ(LocateFile("NOWHERE.TXT"), "");
  EXPECT_EQ(LocateFile("SUB\\X.TXT"), "");  // a path names one place only
  EXPECT_EQ(LocateFile("X.TXT"), top + "\\home\\b\\deep\\sub\\x.txt");
  EXPECT_EQ(LocateFile(""), "");
}

}  // namespace
}  // namespace textutil
