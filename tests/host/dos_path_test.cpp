// DOS path handling: drive letters, full paths, case-insensitive lookup of
// existing components, 8.3 names and wildcard masks.
#include "host/dos_path.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/dos_fs.h"
#include "test_support.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// Checks how DOS path strings turn into host paths and back, and how names and masks are judged.
// HostPath looks components up on disk ignoring case, so its tests first create files in a scratch
// directory and enter it. FullPath needs just the text and the current directory, and the name and
// mask checks work on strings alone. The two path calls treat a drive letter differently: HostPath
// refuses it with kInvalidDrive, while FullPath drops it.
TEST(DosPath, DriveLetterNamesNoDrive) {
  EXPECT_TRUE(host::HasDriveLetter("C:\\X"));
  EXPECT_TRUE(host::HasDriveLetter("a:"));
  EXPECT_FALSE(host::HasDriveLetter("1:"));
  EXPECT_FALSE(host::HasDriveLetter("C"));
  EXPECT_FALSE(host::HasDriveLetter("\\C:"));
  std::string hostPath;
  EXPECT_EQ(host::HostPath("C:\\AUTOEXEC.BAT", hostPath), status::kInvalidDrive);
  EXPECT_EQ(host::HostPath("d:FILE", hostPath), status::kInvalidDrive);
}

TEST(DosPath, FullPathResolvesDotsAgainstCurrentDirectory) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "one" / "two");
  dir.Enter();
  std::filesystem::current_path(dir / "one" / "two");
  std::string cwd = host::CurrentDirectory();
  // Cutting at the last backslash removes "\two" and leaves the parent, which the ".." cases
  // expect.
  std::string one = cwd.substr(0, cwd.rfind('\\'));
  ASSERT_EQ(cwd[0], '\\');
  EXPECT_EQ(cwd.find('/'), std::string::npos);

  // From \one\two, "..\Three\.\File.Txt" goes up to \one, skips the single dot and ends as
  // \one\Three\File.Txt, with the case kept and no need for Three to exist. At the root ".." has
  // nowhere to go and is dropped. Doubled backslashes become one, but a trailing one stays.
  struct Case {
    std::string input, expected;
  } cases[] = {
      {"", cwd},
      {".", cwd},
      {"x.pas", cwd + "\\x.pas"},
      {"..", one},
      {"..\\Three\\.\\File.Txt", one + "\\Three\\File.Txt"},
      {"../two/./a", cwd + "\\a"},
      {"\\", "\\"},
      {"\\..\\..\\x", "\\x"},
      {"\\a\\\\b\\", "\\a\\b\\"},
      {"C:\\dos\\x.com", "\\dos\\x.com"},
  };
  for (const auto& c : cases) EXPECT_EQ(host::FullPath(c.input), c.expected) << c.input;
}

TEST(DosPath, ExistingComponentsAreFoundIgnoringCase) {
  ScratchDir dir;
  dir.Enter();
  std::filesystem::create_directories(dir / "Src" / "lib");
  WriteFileBytes(dir / "Src" / "lib" / "a.pas", "x");
  std::string hostPath;
  ASSERT_EQ(host::HostPath("SRC\\LIB\\A.PAS", hostPath), status::kOk);
  EXPECT_EQ(hostPath, "Src/lib/a.pas");
  // Missing parts are kept as spelt, so new files get the system's names.
  ASSERT_EQ(host::HostPath("src/LIB/New.TXT", hostPath), status::kOk);
  EXPECT_EQ(hostPath, "Src/lib/New.TXT");
  // A missing directory is no error at this stage: the path is still translated, and the call that
  // uses it reports what is missing.
  ASSERT_EQ(host::HostPath("NOPE\\A.PAS", hostPath), status::kOk);
  EXPECT_EQ(hostPath, "NOPE/A.PAS");
  // A trailing dot is dropped from found and missing components alike: "src." finds Src, and
  // "README." becomes README.
  ASSERT_EQ(host::HostPath("src.\\LIB\\README.", hostPath), status::kOk);
  EXPECT_EQ(hostPath, "Src/lib/README");
  // Unlike FullPath, HostPath leaves ".." in the result and respells the component on either side
  // of it; the trailing separator survives as well.
  ASSERT_EQ(host::HostPath("src\\..\\SRC\\", hostPath), status::kOk);
  EXPECT_EQ(hostPath, "Src/../Src/");
  ASSERT_EQ(host::HostPath((dir.path() / "SRC").string(), hostPath), status::kOk);
  EXPECT_EQ(hostPath, (dir / "Src").string());
  // Names fold with the system's upper-casing: an upper-cased accented name
  // (code page 437 "\x84" is a-umlaut, "\x8E" its capital, "\x85" a-grave
  // folds to "A") still finds the file it came from.
  WriteFileBytes(dir / "Src" / "m\x84rz.pas", "x");
  WriteFileBytes(dir / "Src" / "\x85.pas", "x");
  ASSERT_EQ(host::HostPath("SRC\\M\x8ERZ.PAS", hostPath), status::kOk);
  EXPECT_EQ(hostPath, "Src/m\x84rz.pas");
  ASSERT_EQ(host::HostPath("SRC\\A.PAS", hostPath), status::kOk);
  EXPECT_EQ(hostPath, "Src/\x85.pas");
}

TEST(DosPath, ExactMatchWinsOverOtherCase) {
  ScratchDir dir;
  dir.Enter();
  WriteFileBytes(dir / "read.me", "lower");
  WriteFileBytes(dir / "READ.ME", "upper");
  WriteFileBytes(dir / "Read.Me", "mixed");
  std::string hostPath;
  ASSERT_EQ(host::HostPath("Read.Me", hostPath), status::kOk);
  EXPECT_EQ(hostPath, "Read.Me");
  ASSERT_EQ(host::HostPath("READ.ME", hostPath), status::kOk);
  EXPECT_EQ(hostPath, "READ.ME");
  // No exact match: upper case, then lower case, then the smallest name,
  // never the directory order.
  ASSERT_EQ(host::HostPath("rEAD.me", hostPath), status::kOk);
  EXPECT_EQ(hostPath, "READ.ME");
  // Removing the winner each time uncovers the next rule. With READ.ME gone, the all-lower-case
  // read.me beats Read.Me.
  std::filesystem::remove(dir / "READ.ME");
  ASSERT_EQ(host::HostPath("READ.ME", hostPath), status::kOk);
  EXPECT_EQ(hostPath, "read.me");
  std::filesystem::remove(dir / "read.me");
  // Read.Me and ReAd.mE are left, neither wholly upper nor lower case, so byte order decides. They
  // first differ at the third letter, where 'A' (0x41) sorts before 'a' (0x61).
  WriteFileBytes(dir / "ReAd.mE", "other");
  ASSERT_EQ(host::HostPath("READ.ME", hostPath), status::kOk);
  EXPECT_EQ(hostPath, "ReAd.mE");
}

// A valid name has one to eight characters, optionally followed by a dot and one to three more, in
// either case. A dot with nothing before or after it is refused, as are spaces, wildcards,
// separators and "+". Code page 437 letters such as 0x8E are allowed.
TEST(DosPath, DosNames) {
  struct Case {
    const char* name;
    bool valid;
  } cases[] = {
      {"A.PAS", true},       {"a.pas", true},      {"ABCDEFGH.XYZ", true}, {"$$FM$$", true},
      {"NAME.)1(", true},    {"VESK9411.DDD", true}, {"X", true},          {"\x8E.TXT", true},
      {"ABCDEFGHI", false},  {"A.ABCD", false},    {"x.y.pas", false},     {"longername.pas", false},
      {".PROFILE", false},   {"A.", false},        {"", false},            {"A B.TXT", false},
      {"A*.PAS", false},     {"A?.PAS", false},    {"A\\B", false},        {"A+B", false},
      {".", false},          {"..", false},
  };
  for (const auto& c : cases) EXPECT_EQ(host::IsDosName(c.name), c.valid) << c.name;
}

TEST(DosPath, MaskMatching) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  } cases[] = {
      {"A.PAS", "*.PAS", true},     {"a.pas", "*.PAS", true},    {"A.PAS", "*.*", true},
      {"README", "*.*", true},      {"README", "*", true},       {"A.PAS", "*", false},
      {"ABC", "A*", true},          {"ABC.X", "A*", false},      {"A.PAS", "?.PAS", true},
      {"A.PAS", "??.PAS", true},    {"AB.PAS", "?.PAS", false},  {"A.PA", "A.PA?", true},
      {"A.PAS", "A.P", false},      {"A.PAS", "A.PAS", true},    {"A.PAS", "B.PAS", false},
      {"ABCD.PAS", "AB*D.PAS", true}, {"ABXY.PAS", "AB*D.PAS", true}, {"A.PAS", "*.", false},
      {"A", "*.", true},            {".", "*.*", true},          {"..", "*.*", true},
      {".", "*.PAS", false},        {"A.PAS", "", false},        {"LONGERNA.PAS", "LONGERNAME.PAS", true},
      {"M\x84RZ.PAS", "M\x8E*.*", true}, {"\x85.PAS", "A.PAS", true}, {"\x84.PAS", "A.PAS", false},
  };
  // The accented rows follow the upper-casing used for lookup: 0x85 folds to "A" and matches it,
  // while 0x84 folds to 0x8E and does not.
  for (const auto& c : cases)
    EXPECT_EQ(host::MatchesDosMask(c.name, c.mask), c.matches) << c.name << " vs " << c.mask;
}

// Only the separators change; no drive letter is put in front.
TEST(DosPath, DosFormOfHostPath) {
  EXPECT_EQ(host::DosPathFromHost("/usr/bin/env"), "\\usr\\bin\\env");
  EXPECT_EQ(host::DosPathFromHost("/"), "\\");
}

}  // namespace
