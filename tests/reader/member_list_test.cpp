// The member list: the four sort orders and the key that steps through
// them, reading a member in the viewer, extracting (contents, time stamp, an
// existing file kept unless the operator says otherwise, a planted link
// refused, marked members), printing without a printer, and the help.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>

#include "reader/member_actions.h"
#include "reader_fixture.h"

namespace {

using namespace reader_test;
namespace role = readerunit::role;

// The member numbers in the order the list shows them.
std::string Numbers(const console::Screen& screen) {
  // Row gives UTF-8, where the frame glyph takes three bytes: with five blanks after it, the
  // one-digit number is byte 8. The three-byte mark of a marked row replaces one blank and would
  // shift the number to byte 10, so this reads unmarked rows.
  std::string numbers;
  for (int row = 3; row <= 6; ++row) numbers += Row(screen, row).substr(8, 1);
  return numbers;
}

// The keys that open BETA.VSK, the second packet.
KeyScript OpenBeta() {
  // The list starts on ALPHA.VSK, so one Down reaches BETA.VSK. The script stops inside the member
  // list: the test adds the Esc that leaves it, and RunReader adds the one that ends the packet
  // list.
  KeyScript keys;
  keys.Key(kDown).Key(kEnter);
  return keys;
}

// The expected orders follow from BetaMembers. By author the two ADAMS members, 2 and 4, keep
// their packet order ahead of KNUTH (3) and WIRTH (1), which gives 2431; by date 1993-02, 1994-01,
// 1994-11 and 1995-07 give 2413.
TEST(MemberList, SortsByTheSettingAndTheSortKeyStepsIt) {
  struct Case {
    int sortOrder;
    const char* numbers;
    const char* name;
  } cases[] = {{0, "1234", "NUMBER"}, {1, "2431", "FROM"}, {2, "3241", "SUBJECT"}, {3, "2413", "DATE"}};
  for (const Case& c : cases) {
    Collection collection;
    readerunit::ReaderSettings settings = SettingsFor(collection);
    settings.sortOrder = c.sortOrder;
    KeyScript keys = OpenBeta();
    const size_t sorted = keys.Look();
    keys.Key("s");
    const size_t stepped = keys.Look();
    keys.Key(kEsc);
    const auto seen = RunReader(collection.packets, settings, keys);
    EXPECT_EQ(Numbers(seen[sorted]), c.numbers) << c.name;
    EXPECT_EQ(Row(seen[sorted], 24).rfind("╚═ Sort : " + std::string(c.name) + " ═", 0), 0u) << c.name;
    // The highlight stays on the member it was on (the first of the old order).
    EXPECT_EQ(Row(seen[stepped], 25), Row(seen[sorted], 25)) << c.name;
    // The order wraps: from DATE, (3 + 1) % 4 is 0, so the key goes back to NUMBER. RunReader
    // takes the settings by reference, which lets the test see that the step was stored there as
    // well as shown.
    const Case& next = cases[(c.sortOrder + 1) % 4];
    EXPECT_EQ(Numbers(seen[stepped]), next.numbers) << c.name;
    EXPECT_EQ(settings.sortOrder, next.sortOrder);
  }
}

TEST(MemberList, EnterReadsTheMemberInTheViewerAndEscReturnsToTheSamePlace) {
  Collection c;
  readerunit::ReaderSettings settings = SettingsFor(c);
  KeyScript keys = OpenBeta();
  // Two Downs go from member 1 to member 3, which stands on screen row 5 because the members start
  // on row 3. After the viewer closes, the bar has to be on that row again.
  keys.Key(kDown).Key(kDown).Key(kEnter);
  const size_t viewer = keys.Look();
  keys.Key(kEsc);
  const size_t back = keys.Look();
  keys.Key(kEsc);
  const auto seen = RunReader(c.packets, settings, keys);
  EXPECT_EQ(Row(seen[viewer], 1), std::string(31, ' ') + " VIEW : MOUSE.PAS");
  EXPECT_EQ(Rows(seen[viewer], 2, 4), (std::vector<std::string>{"uses dos;", "{ Interrupt 33h }", ""}));
  EXPECT_EQ(Row(seen[viewer], 25).rfind(" PgDn,PgUp,Home,End,↑,↓,←,→   Line : 1 ", 0), 0u);
  // The viewer takes the scheme's colours.
  EXPECT_EQ(seen[viewer].At(2, 1).attr, settings.scheme[role::kBody]);
  EXPECT_EQ(Row(seen[back], 25), "Keys : MOUSE,INT33");
  EXPECT_EQ(seen[back].At(5, 2).attr, settings.scheme[role::kBar]);
}

// lstat describes the link itself where stat would follow it to its target, so a link left in
// place is told apart from one replaced by a regular file. A path that does not exist also gives
// "file", since status starts zeroed.
std::string ModeOf(const fs::path& file) {
  struct stat status {};
  lstat(file.c_str(), &status);
  return S_ISLNK(status.st_mode) ? "link" : "file";
}

TEST(MemberList, ExtractWritesIntoTheExtractionDirectoryWithTheTextExtension) {
  Collection c;
  readerunit::ReaderSettings settings = SettingsFor(c);
  settings.textExtension = "TXT";
  KeyScript keys = OpenBeta();
  keys.Key("e");
  const size_t one = keys.Look();
  keys.Key(kEsc);
  const auto seen = RunReader(c.packets, settings, keys);
  EXPECT_EQ(Row(seen[one], 25), "> Extracted to " + c.out.string() + "/QSORT.TXT");
  EXPECT_EQ(testing_support::ReadFileBytes(c.out / "QSORT.TXT"), BetaMembers()[0].text);
  // The member's time stamp: 5 November 1994, 12:00 local time.
  struct stat status {};
  ASSERT_EQ(stat((c.out / "QSORT.TXT").c_str(), &status), 0);
  std::tm when{};
  localtime_r(&status.st_mtime, &when);
  // std::tm counts years from 1900 and months from 0, so November 1994 is held as 94 and 10.
  EXPECT_EQ(when.tm_year + 1900, 1994);
  EXPECT_EQ(when.tm_mon + 1, 11);
  EXPECT_EQ(when.tm_mday, 5);
  EXPECT_EQ(when.tm_hour, 12);
  c.ExpectUnchanged();
}

TEST(MemberList, AnExistingFileIsReplacedOnlyWhenTheOperatorSaysSo) {
  for (const char* answer : {"n", "y"}) {
    // Each answer gets its own collection, so that the file written for one cannot be the existing
    // file of the other.
    Collection c;
    readerunit::ReaderSettings settings = SettingsFor(c);
    testing_support::WriteFileBytes(c.out / "QSORT.PAS", "my own work\r\n");
    KeyScript keys = OpenBeta();
    keys.Key("e");
    // Look's F6 reaches the open question and must not count as an answer; the n or y sent next
    // decides.
    const size_t asked = keys.Look();
    keys.Key(answer);
    const size_t told = keys.Look();
    keys.Key(kEsc);
    const auto seen = RunReader(c.packets, settings, keys);
    EXPECT_EQ(Row(seen[asked], 25), "> QSORT.PAS is already in " + c.out.string() + ": replace it? (Y/N)");
    const bool replaced = std::string(answer) == "y";
    EXPECT_EQ(Row(seen[told], 25),
              replaced ? "> Extracted to " + c.out.string() + "/QSORT.PAS" : "> QSORT.PAS kept as it was");
    EXPECT_EQ(testing_support::ReadFileBytes(c.out / "QSORT.PAS"), replaced ? BetaMembers()[0].text : "my own work\r\n");
  }
}

// A link planted under the output name is never written through, whatever
// the answer; a name from the packet never leads out of the directory.
TEST(MemberList, APlantedLinkIsRefusedAndTheFileItPointsToKept) {
  Collection c;
  readerunit::ReaderSettings settings = SettingsFor(c);
  testing_support::WriteFileBytes(c.dir / "victim", "precious\n");
  fs::create_symlink(c.dir / "victim", c.out / "QSORT.PAS");
  // This link points to nothing, so a check that follows links would report the name as free, and
  // writing through it would create "nowhere" outside the extraction directory.
  fs::create_symlink(c.dir / "nowhere", c.out / "BSORT.PAS");
  KeyScript keys = OpenBeta();
  keys.Key("e").Key("y");
  const size_t first = keys.Look();
  keys.Key(kDown).Key("e");
  const size_t dangling = keys.Look();
  keys.Key(kEsc);
  const auto seen = RunReader(c.packets, settings, keys);
  EXPECT_EQ(Row(seen[first], 25).rfind("> QSORT.PAS: ", 0), 0u) << Row(seen[first], 25);
  EXPECT_EQ(Row(seen[dangling], 25).rfind("> BSORT.PAS: ", 0), 0u) << Row(seen[dangling], 25);
  EXPECT_EQ(testing_support::ReadFileBytes(c.dir / "victim"), "precious\n");
  EXPECT_FALSE(fs::exists(c.dir / "nowhere"));
  EXPECT_EQ(ModeOf(c.out / "QSORT.PAS"), "link");
  EXPECT_EQ(ModeOf(c.out / "BSORT.PAS"), "link");
  c.ExpectUnchanged();
}

TEST(MemberList, MarkedMembersAreExtractedTogether) {
  Collection c;
  readerunit::ReaderSettings settings = SettingsFor(c);
  KeyScript keys = OpenBeta();
  // Space marks and then moves down: the first marks member 1 and goes to 2, Down goes to 3, and
  // the second marks 3 and goes to 4. Extracting must take the marked 1 and 3 and leave out 2,
  // which lies between them.
  keys.Key(" ").Key(kDown).Key(" ");
  const size_t marked = keys.Look();
  keys.Key("e");
  const size_t done = keys.Look();
  keys.Key(kEsc);
  const auto seen = RunReader(c.packets, settings, keys);
  EXPECT_EQ(Row(seen[marked], 3), "║√    1  WIRTH                Quick sort                            1994-11-05 ║");
  EXPECT_EQ(Row(seen[marked], 4), "║     2  ADAMS                Bubble sort                           1993-02-01 ║");
  EXPECT_EQ(Row(seen[marked], 5), "║√    3  KNUTH                A mouse driver                        1995-07-30 ║");
  EXPECT_EQ(Row(seen[done], 25), "> 2 members extracted to " + c.out.string());
  EXPECT_EQ(testing_support::ReadFileBytes(c.out / "QSORT.PAS"), BetaMembers()[0].text);
  EXPECT_EQ(testing_support::ReadFileBytes(c.out / "MOUSE.PAS"), BetaMembers()[2].text);
  EXPECT_FALSE(fs::exists(c.out / "BSORT.PAS"));
}

// The directory part is dropped at either kind of slash, and the extension setting replaces the
// stored one; an empty setting removes the dot too. An empty result means there is no usable name:
// here for "..", a slash in the extension, a control byte, and a name with nothing before its dot.
TEST(MemberList, ExtractedNamesComeFromTheStoredNameAndStayInTheDirectory) {
  struct Case {
    const char* stored;
    const char* extension;
    const char* name;
  } cases[] = {
      {"QSORT.PAS", "TXT", "QSORT.TXT"}, {"QSORT.PAS", "", "QSORT"},     {"SRC\\QSORT.PAS", "PAS", "QSORT.PAS"},
      {"../../QSORT", "PAS", "QSORT.PAS"}, {"README", "DOC", "README.DOC"}, {"..", "PAS", ""},
      {"QSORT.PAS", "/X", ""},            {"Q\x1b[2J", "PAS", ""},        {".PAS", "TXT", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(reader::ExtractedName(c.stored, c.extension), c.name) << c.stored;
}

TEST(MemberList, PrintingWithoutAPrinterSaysSo) {
  if (fs::exists("/dev/lp0")) GTEST_SKIP() << "this machine has a printer port";
  Collection c;
  readerunit::ReaderSettings settings = SettingsFor(c);
  KeyScript keys = OpenBeta();
  keys.Key("p");
  const size_t told = keys.Look();
  keys.Key(kF1);
  // Any key closes the help, Look's F6 included, but the screen is kept as that key is asked for,
  // so it still shows the help.
  const size_t help = keys.Look();
  keys.Key("x").Key(kEsc);
  const auto seen = RunReader(c.packets, settings, keys);
  EXPECT_EQ(Row(seen[told], 25), "> No printer on LPT1 (printer setting LPT1)");
  EXPECT_EQ(Row(seen[help], 5), "║     3  KNUTH   ┌───────────── READER : MEMBERS ─────────────┐     1995-07-30 ║");
  EXPECT_EQ(Row(seen[help], 11), "║                │ Space       Mark or unmark, then move down │                ║");
  EXPECT_EQ(Row(seen[help], 19), "║                └───────────── Any Key Continues ────────────┘                ║");
}

}  // namespace
