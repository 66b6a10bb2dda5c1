// Mask parsing, matching, selection, expansion over the directory search
// and sorting of the file list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/masks.h"
#include "engine/packet_engine.h"
#include "host/dos_fs.h"
#include "test_support.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// Checks three stages: mask text split into directory, name and extension, entries matched against
// names, and masks turned into a sorted list of the files found on disk. A PacketEngine adds
// entries to a MaskList, the tests read them from head through next, and FreeMaskList releases
// them at the end. The disk tests first enter a scratch directory, because relative masks are
// looked up from the current directory, and they check that the search returns there whether it
// succeeds or fails.
struct Parts {
  std::string dir, name, ext;
  bool operator==(const Parts&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Parts& p) { return os << p.dir << "|" << p.name << "|" << p.ext; }

Parts Parse(const std::string& mask, bool expand) {
  PacketEngine engine;
  MaskList list;
  EXPECT_TRUE(engine.AddMask(mask, list, expand));
  Parts parts{list.head->dir, list.head->name, list.head->ext};
  FreeMaskList(list);
  return parts;
}

// The dot is written even when the extension is empty, so a file without one would read as
// "README.".
std::vector<std::string> Names(const MaskList& list) {
  std::vector<std::string> names;
  for (const MaskEntry* e = list.head; e != nullptr; e = e->next) names.push_back(e->dir + e->name + "." + e->ext);
  return names;
}

TEST(AddMask, ParsesAndExpands) {
  struct Case {
    std::string mask;
    bool expand;
    Parts parts;
  } cases[] = {
      {"*.*", true, {"", "????????", "???"}},
      {"A*", true, {"", "A???????", "???"}},
      {"A*B.P*S", true, {"", "A???????", "P??"}},
      {"FOO.", true, {"", "FOO", ""}},
      {"FOO", true, {"", "FOO", "???"}},
      {"", true, {"", "????????", "???"}},
      {"SRC\\FOO.PAS", true, {"SRC\\", "FOO", "PAS"}},
      {"src/foo.pas", false, {"SRC\\", "FOO", "PAS"}},
      {"FOO.BAR.PAS", false, {"", "FOO", "BAR"}},
      {"LONGFILENAME.PASCAL", false, {"", "LONGFILE", "PAS"}},
      {"FOO.", false, {"", "FOO", ""}},
      {"A:B.C", false, {"A:", "B", "C"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.mask, c.expand), c.parts) << c.mask;
}

// An empty list selects everything, and otherwise one matching mask is enough. A directory in the
// mask has to match too, so SRC\*.* does not take the bare 0010.PAS.
TEST(MatchesSelection, TableOfSelections) {
  struct Case {
    std::vector<std::string> masks;  // expanded, as typed by the operator
    std::string name;
    bool matches;
  } cases[] = {
      {{}, "ANY.PAS", true},
      {{"*.*"}, "0010.PAS", true},
      {{"*.*"}, "README", true},
      {{"A*"}, "ABC.PAS", true},
      {{"A*"}, "A.TXT", true},
      {{"A*"}, "BA.PAS", false},
      {{"FOO."}, "FOO", true},
      {{"FOO."}, "FOO.PAS", false},
      {{"FOO"}, "FOO", true},
      {{"FOO"}, "FOO.PAS", true},
      {{"FOO.PAS"}, "FO.PAS", false},
      {{"foo.pas"}, "FOO.PAS", true},
      {{"SRC\\FOO.PAS"}, "src/foo.pas", true},
      {{"SRC\\*.*"}, "0010.PAS", false},
      {{"X.*", "0010.PAS"}, "0010.PAS", true},
      {{"?.PAS"}, "AB.PAS", false},
  };
  for (const Case& c : cases) {
    PacketEngine engine;
    MaskList list;
    for (const std::string& m : c.masks) engine.AddMaskExpanded(m, list);
    EXPECT_EQ(MatchesSelection(c.name, list), c.matches) << c.name;
    FreeMaskList(list);
  }
}

TEST(MatchMask, PlainEntryFromExpansionMatchesMemberName) {
  PacketEngine engine;
  MaskList list;
  engine.AddMaskPlain("0010.PAS", list);
  EXPECT_TRUE(MatchMask("0010.PAS", *list.head));
  EXPECT_FALSE(MatchMask("0010.PA", *list.head));
  EXPECT_FALSE(MatchMask("0010", *list.head));
  FreeMaskList(list);
  EXPECT_EQ(list.head, nullptr);
}

// The masks go in as C, B, A, so the expected order differs from the order of adding, and the
// lower-case sub\*.pas has to come back as SUB\Z.PAS.
TEST(ExpandMasks, FindsFilesAndSortsThem) {
  ScratchDir dir;
  dir.Enter();
  for (const char* f : {"C.PAS", "B.PAS", "A.PAS", "D.TXT"}) WriteFileBytes(dir / f, "x");
  std::filesystem::create_directory(dir / "SUB");
  std::filesystem::create_directory(dir / "DIR.PAS");
  WriteFileBytes(dir / "SUB" / "Z.PAS", "z");

  PacketEngine engine;
  MaskList masks, files;
  for (const char* m : {"C.PAS", "B.PAS", "A.PAS", "sub\\*.pas"}) engine.AddMaskExpanded(m, masks);
  const std::string before = host::CurrentDirectory();
  engine.ExpandMasks(masks, files);
  EXPECT_EQ(engine.PacketStatus, 0);
  EXPECT_EQ(host::CurrentDirectory(), before);
  SortFileList(files);
  EXPECT_EQ(Names(files), (std::vector<std::string>{"A.PAS", "B.PAS", "C.PAS", "SUB\\Z.PAS"}));
  FreeMaskList(files);
  FreeMaskList(masks);

  // Both lists are filled again here, which relies on FreeMaskList leaving them empty.
  engine.AddMaskExpanded("*.PAS", masks);
  engine.ExpandMasks(masks, files);
  SortFileList(files);
  EXPECT_EQ(Names(files), (std::vector<std::string>{"A.PAS", "B.PAS", "C.PAS"}));  // not the directory
  FreeMaskList(files);
  FreeMaskList(masks);
}

// The expected codes are the DOS ones: 2 when no file fits, even in the existing but empty SUB, 3
// for a missing directory and 15 for a drive that is not there. Each case has its own engine, so
// no status carries over.
TEST(ExpandMasks, FailuresRestoreTheDirectory) {
  ScratchDir dir;
  dir.Enter();
  WriteFileBytes(dir / "A.PAS", "x");
  std::filesystem::create_directory(dir / "SUB");
  const std::string before = host::CurrentDirectory();
  struct Case {
    const char* mask;
    uint16_t status;
  } cases[] = {{"NOSUCH.PAS", 2}, {"SUB\\*.*", 2}, {"NODIR\\A.PAS", 3}, {"C:\\A.PAS", 15}};
  for (const Case& c : cases) {
    PacketEngine engine;
    MaskList masks, files;
    engine.AddMaskExpanded(c.mask, masks);
    engine.ExpandMasks(masks, files);
    EXPECT_EQ(engine.PacketStatus, c.status) << c.mask;
    EXPECT_EQ(host::CurrentDirectory(), before) << c.mask;
    FreeMaskList(files);
    FreeMaskList(masks);
  }
}

}  // namespace
