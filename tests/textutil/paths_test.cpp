// Path splitting, joining and extension helpers, directory tests and the
// drive model of a host without drive letters.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/dos_search.h"
#include "test_support.h"
#include "textutil/cp437_case.h"
#include "textutil/files.h"
#include "textutil/paths.h"

namespace textutil {
namespace {

using testing_support::ScratchDir;

// The cut falls after the last backslash, slash or colon, so the directory keeps its separator and
// directory plus filename gives the path back: "C:" and "B.PAS" make "C:B.PAS".
TEST(Paths, SplittingNames) {
  struct Case {
    std::string path, filename, directory;
  } cases[] = {
      {"C:\\A\\B.PAS", "B.PAS", "C:\\A\\"}, {"B.PAS", "B.PAS", ""},   {"C:B.PAS", "B.PAS", "C:"},
      {"SRC\\", "", "SRC\\"},               {"src/b.pas", "b.pas", "src/"}, {"\\", "", "\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JustFilename(c.path), c.filename) << c.path;
    EXPECT_EQ(JustDirectory(c.path), c.directory) << c.path;
  }
  // A filename is limited to 64 characters, so 36 of these 100 are dropped.
  EXPECT_EQ(JustFilename(std::string(100, 'N')).size(), 64u);
}

// A root, a bare drive and an empty path pass through both functions unchanged. Adding a backslash
// to "C:" or taking it from "C:\" would change which directory is meant, and adding one to an
// empty path would turn it into the root.
TEST(Paths, Backslashes) {
  struct Case {
    std::string path, added, removed;
  } cases[] = {
      {"C:\\", "C:\\", "C:\\"},        {"\\", "\\", "\\"},        {"C:", "C:", "C:"},
      {"C:\\DIR\\", "C:\\DIR\\", "C:\\DIR"}, {"DIR", "DIR\\", "DIR"}, {"", "", ""},
      {"\\A\\", "\\A\\", "\\A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AddBackslash(c.path), c.added) << c.path;
    EXPECT_EQ(RemoveBackslash(c.path), c.removed) << c.path;
  }
}

// An extension is cut to three characters and may be given with or without its dot. Dots in the
// directory part do not count, and a name ending in a dot already has an extension, an empty one,
// so the default is not added.
TEST(Paths, Extensions) {
  EXPECT_EQ(ForceExtension("B.PAS", "___"), "B.___");
  EXPECT_EQ(ForceExtension("B", ".VSK"), "B.VSK");
  EXPECT_EQ(ForceExtension("DIR.X\\B", "TOOLONG"), "DIR.X\\B.TOO");
  EXPECT_EQ(DefaultExtension("PKT", "VSK"), "PKT.VSK");
  EXPECT_EQ(DefaultExtension("PKT.", "VSK"), "PKT.");
  EXPECT_EQ(DefaultExtension("A.B\\PKT", "VSK"), "A.B\\PKT.VSK");
  // The position is that of the last dot counted from zero: in SRC\A.B.PAS the dots stand at 5 and
  // 7.
  size_t dot = 0;
  EXPECT_TRUE(HasExtension("SRC\\A.B.PAS", dot));
  EXPECT_EQ(dot, 7u);
  EXPECT_FALSE(HasExtension("SRC.X\\A"));
}

// A last part with a wildcard or an extension is dropped as a file name, while one without either
// is taken as a directory and closed with a backslash. The names "." and ".." are directories in
// spite of their dots.
TEST(Paths, DirectoryOf) {
  struct Case {
    std::string path, directory;
  } cases[] = {
      {"\\PKT\\*.VSK", "\\PKT\\"}, {"\\PKT\\A?", "\\PKT\\"}, {"\\PKT", "\\PKT\\"},
      {"\\PKT\\", "\\PKT\\"},      {"C:", "C:"},             {"FOO.PAS", ""},
      {"..", "..\\"},              {"SUB\\.", "SUB\\.\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
}

// Root handling works on the text alone, so "C:\" counts as a root even though no drive C exists.
// The directory tests ask the host, and there only the root without a letter is found.
TEST(Paths, DriveModelHasNoLetters) {
  EXPECT_EQ(CurrentDrive(), kNoDrive);
  EXPECT_EQ(LastDrive(), kNoDrive);
  for (char letter : {'A', 'C', 'Z'}) EXPECT_FALSE(DriveExists(letter));
  EXPECT_EQ(DriveRoot("\\A\\B"), "\\");
  EXPECT_EQ(DriveRoot("c:\\A"), "C:\\");
  EXPECT_TRUE(IsRootOf("\\"));
  EXPECT_TRUE(IsRootOf("C:\\"));
  EXPECT_FALSE(IsRootOf("\\A\\"));
  for (const char* drive : {"C:", "C:\\", "A:"}) {
    EXPECT_FALSE(IsDirectory(drive)) << drive;
    EXPECT_FALSE(IsDirectoryOrDrive(drive)) << drive;
  }
  EXPECT_TRUE(IsDirectory("\\"));
}

// Lookups ignore case. "S*" would match the existing sub if wildcards were expanded, so its
// failure shows that they are not.
TEST(Paths, IsDirectoryOnDisk) {
  ScratchDir scratch;
  scratch.Enter();
  std::filesystem::create_directory(scratch / "sub");
  testing_support::WriteFileBytes(scratch / "file.txt", "x");
  EXPECT_TRUE(IsDirectory("SUB"));
  EXPECT_TRUE(IsDirectory("sub\\"));
  EXPECT_TRUE(IsDirectoryOrDrive(host::FullPath("sub")));
  EXPECT_FALSE(IsDirectory("FILE.TXT"));
  EXPECT_FALSE(IsDirectory("MISSING"));
  EXPECT_FALSE(IsDirectory(""));
  EXPECT_FALSE(IsDirectory("S*"));
}

// The first argument may end in a mask or a file name, which is dropped before joining. Only the
// directory is put in capitals; the name keeps its case, as crt.vsk shows.
TEST(Paths, JoinPathUsesTheDirectoryUpperCased) {
  ScratchDir scratch;
  scratch.Enter();
  std::string here = host::CurrentDirectory();
  EXPECT_EQ(JoinPath("\\pkt\\", "crt.vsk"), "\\PKT\\crt.vsk");
  EXPECT_EQ(JoinPath("\\pkt\\*.vsk", "A.VSK"), "\\PKT\\A.VSK");
  EXPECT_EQ(JoinPath("\\", "A.VSK"), "\\A.VSK");
  EXPECT_EQ(JoinPath("", "READER.INI"), here + "\\READER.INI");
  EXPECT_EQ(JoinPath("\\pkt\\reader.exe", "READER.INI"), "\\PKT\\READER.INI");
  EXPECT_EQ(JoinPath("C:\\PKT", "X.VSK"), "C:\\PKT\\X.VSK");  // kept, so the host refuses it
}

TEST(Paths, UpperCasedPathsFindHostNamesWithAccents) {
  // UTF-8 host names hold bytes that the code page 437 upper-casing changes
  // ("\xC3\xA7" c-cedilla becomes "\xC3O", "\xC3\xA4" a-umlaut "\xC3\xA5").
  ScratchDir scratch;
  scratch.Enter();
  // The literal is split because a hex escape takes every hex digit that follows, and the "a" of
  // "ais" would become part of it.
  std::filesystem::create_directory(scratch / "fran\xC3\xA7" "ais");
  testing_support::WriteFileBytes(scratch / "fran\xC3\xA7" "ais" / "b\xC3\xA4r.vsk", "packet");
  // Both halves are upper-cased, the directory by the join and the name here, so neither matches
  // the bytes on disk and the lookups below must still find them.
  std::string joined = JoinPath(host::FullPath("fran\xC3\xA7" "ais"), UpperStr("b\xC3\xA4r.vsk"));
  EXPECT_TRUE(IsDirectory(DirectoryOf(joined)));
  EXPECT_TRUE(FileExists(joined)) << joined;
  EXPECT_EQ(FileSize(joined), 6);
  host::DirectorySearch search;
  host::SearchRec found;
  EXPECT_EQ(search.First(UpperStr("fran\xC3\xA7"
                                  "ais\\b\xC3\xA4*.*"),
                         0, found),
            status::kOk);
}

// Just the part of the name after its last separator or drive colon is joined, and a name of dots
// alone adds nothing, which leaves the bare directory.
TEST(Paths, JoinPathNeverLeavesTheDirectory) {
  ScratchDir scratch;
  scratch.Enter();
  const std::string dir = "\\PKT";
  const char* hostile[] = {"..\\..\\X",  "/etc/x",     "\\X",    "C:X",   "a/../../X",
                           "..\\..\\",   "..",          ".",      "SUB\\..\\..\\X"};
  // Both checks are needed, since a result such as \PKT\..\X would pass the prefix test alone.
  for (const char* name : hostile) {
    std::string joined = JoinPath(dir, name);
    EXPECT_EQ(joined.rfind("\\PKT\\", 0), 0u) << name << " -> " << joined;
    EXPECT_EQ(joined.find(".."), std::string::npos) << name << " -> " << joined;
  }
  EXPECT_EQ(JoinPath(dir, "..\\..\\X"), "\\PKT\\X");
  EXPECT_EQ(JoinPath(dir, "/etc/x"), "\\PKT\\x");
  EXPECT_EQ(JoinPath(dir, ".."), "\\PKT\\");
}

}  // namespace
}  // namespace textutil
