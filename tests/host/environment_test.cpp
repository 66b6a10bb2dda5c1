// Environment variables, the PATH search and the program's own path.
#include "host/environment.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>

#include "host/dos_path.h"
#include "test_support.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  // Keeps the name as a bare pointer, so the name must outlive the object; the tests pass
  // literals.
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    const char* old = getenv(name);
    hadValue_ = old != nullptr;
    // Copied before setenv runs, because the text getenv points at may change once the variable is
    // set.
    if (hadValue_) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    // A variable that was unset is removed again rather than left empty, since the two differ for
    // later readers.
    if (hadValue_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  bool hadValue_ = false;
  std::string old_;
};

TEST(Environment, Variables) {
  ScopedEnvironment set("HOSTTEST_VALUE", "C:\\SNIPPETS");
  EXPECT_EQ(host::GetEnvironment("HOSTTEST_VALUE"), "C:\\SNIPPETS");
  unsetenv("HOSTTEST_UNSET");
  EXPECT_EQ(host::GetEnvironment("HOSTTEST_UNSET"), "");
}

TEST(Environment, SearchPathLooksInCurrentDirectoryThenAlongPath) {
  ScratchDir dir;
  fs::create_directories(dir / "first");
  fs::create_directories(dir / "second" / "Reader.Exe");  // a directory is no match
  fs::create_directories(dir / "third");
  fs::create_directories(dir / "work");
  WriteFileBytes(dir / "third" / "reader.exe", "");
  WriteFileBytes(dir / "first" / "other.exe", "");
  WriteFileBytes(dir / "work" / "LOCAL.TXT", "");
  dir.Enter();
  fs::current_path(dir / "work");
  // The list also holds a directory that doesn't exist and an empty element between the two
  // colons; the search has to get past both to reach the later ones.
  ScopedEnvironment path("PATH", (dir / "missing").string() + "::" + (dir / "first").string() + ":" +
                                     (dir / "second").string() + ":" + (dir / "third").string());
  std::string root = host::DosPathFromHost(dir.path().string());
  // "second" comes earlier in PATH but holds only a directory of that name, so the search goes on
  // to "third". The result carries the host's spelling, not the one asked for.
  EXPECT_EQ(host::SearchPath("READER.EXE"), root + "\\third\\reader.exe");
  EXPECT_EQ(host::SearchPath("other.exe"), root + "\\first\\other.exe");
  EXPECT_EQ(host::SearchPath("local.txt"), root + "\\work\\LOCAL.TXT");
  EXPECT_EQ(host::SearchPath("NOWHERE.EXE"), "");
  // A name with a directory part is looked up from the current directory "work", and the ".." is
  // resolved in the result.
  EXPECT_EQ(host::SearchPath("..\\third\\READER.EXE"), root + "\\third\\reader.exe");
  // PATH is not tried for a name with a directory part: "third" holds the file, but "first" was
  // named, so nothing is found.
  EXPECT_EQ(host::SearchPath("..\\first\\READER.EXE"), "");
  EXPECT_EQ(host::SearchPath(""), "");
}

TEST(Environment, ExecutablePathNamesThisProgram) {
  std::string self = host::ExecutablePath();
  ASSERT_FALSE(self.empty());
  // The path is in DOS form from the root and carries no drive letter.
  EXPECT_EQ(self[0], '\\');
  std::string hostPath;
  ASSERT_EQ(host::HostPath(self, hostPath), status::kOk);
  // Compares the files themselves and not their path texts, so another spelling of the same path
  // still passes.
  EXPECT_TRUE(fs::equivalent(hostPath, "/proc/self/exe"));
}

}  // namespace
