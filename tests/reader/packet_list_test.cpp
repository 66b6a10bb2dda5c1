// The packet list: one row per packet with its title, member count and
// size, damage and foreign files shown for what they are and never changed;
// the list keys, type-ahead on the names, and the member list behind Enter.
#include <gtest/gtest.h>

#include "reader_fixture.h"

namespace {

using namespace reader_test;
namespace role = readerunit::role;

// Screen rows 2 to 8: the heading, the five files in name order and a blank row. The sizes are
// those of the fixture's bytes, so changing its texts changes them here; README.VSK is 18
// characters with CR LF, 20 bytes. BROKEN.VSK's third member starts at 440 and 147 bytes of it are
// left, which makes 587.
const std::vector<std::string> kRows = {
    "║ Packet       Title                                     Members       Size    ║",
    "║ ALPHA.VSK    Engine written                                  2        597    ║",
    "║ BETA.VSK     Sorting and mice                                4       1012    ║",
    "║ BROKEN.VSK   ** damaged at offset 440 **                     2        587    ║",
    "║ OLDMSG.VSK   ** not a packet **                                       384    ║",
    "║ README.VSK   ** not a packet **                                        20    ║",
    "║                                                                              ║",
};

TEST(PacketList, ShowsEveryPacketOfTheDirectoryAndChangesNone) {
  Collection c;
  readerunit::ReaderSettings settings = SettingsFor(c);
  KeyScript keys;
  const size_t first = keys.Look();
  // BETA.VSK is opened and left again before the highlight goes to the last row, so the check for
  // unchanged files at the end covers opening as well as listing.
  keys.Key(kDown).Key(kEnter).Key(kEsc).Key(kEnd).Key(kEnter);
  const size_t last = keys.Look();
  const auto seen = RunReader(c.packets, settings, keys);
  const console::Screen& screen = seen[first];
  EXPECT_NE(Row(screen, 1).find(" VESK Reader : " + c.packets.string() + " "), std::string::npos) << Row(screen, 1);
  EXPECT_EQ(Rows(screen, 2, 8), kRows);
  EXPECT_EQ(Row(screen, 24), "╚═ 5 packets ════════ Enter Open F2 Settings F3 Find F4 Text F1 Help Esc Quit ═╝");
  EXPECT_EQ(Row(screen, 25), "Title : Engine written");
  // The highlight in the scheme's list colours: the bar on the first row.
  const std::map<console::Attr, char> legend = {{settings.scheme[role::kBar], 'B'},
                                                {settings.scheme[role::kListRows], '.'}};
  // Columns 2 to 79 are the 78 cells between the two sides of the frame. Row 3 is the first packet
  // and must be bar from end to end; row 4, the next one, must have none of it.
  EXPECT_EQ(screen_test::AttrRow(screen, 3, 2, 79, legend), std::string(78, 'B'));
  EXPECT_EQ(screen_test::AttrRow(screen, 4, 2, 79, legend), std::string(78, '.'));
  // A file that is no packet does not open.
  EXPECT_EQ(Row(seen[last], 25), "> README.VSK: ** not a packet **");
  c.ExpectUnchanged();
}

// The status row names the highlighted packet's title.
TEST(PacketList, ListKeysAndTypeAheadMoveTheHighlight) {
  // Typed letters build up the start of a name, whatever their case: b goes to BETA.VSK, and b
  // then r to BROKEN.VSK. In the case with Up, o goes to OLDMSG.VSK, Up to BROKEN.VSK, and r has
  // to leave that row for README.VSK.
  struct Case {
    std::vector<std::string> keys;
    std::string title;
  } cases[] = {
      {{}, "Engine written"},
      {{kDown}, "Sorting and mice"},
      {{kDown, kDown, kUp}, "Sorting and mice"},
      {{kEnd}, "** not a packet **"},
      {{"\x1b[6~"}, "** not a packet **"},  // PgDn
      {{kEnd, "\x1b[H"}, "Engine written"},  // Home
      {{"b"}, "Sorting and mice"},
      {{"b", "r"}, "** damaged at offset 440 **"},
      {{"B", "X"}, "Sorting and mice"},  // BX names none: the highlight stays
      {{"b", "r", "a"}, "Engine written"},  // BRA names none: A starts again
      {{"o", kUp, "r"}, "** not a packet **"},
  };
  for (const Case& c : cases) {
    Collection collection;
    readerunit::ReaderSettings settings = SettingsFor(collection);
    KeyScript keys;
    // No Esc is added after these keys: they stay in the packet list, which the Esc from RunReader
    // ends.
    for (const std::string& key : c.keys) keys.Key(key);
    const size_t at = keys.Look();
    const auto seen = RunReader(collection.packets, settings, keys);
    EXPECT_EQ(Row(seen[at], 25), "Title : " + c.title) << ::testing::PrintToString(c.keys);
  }
}

TEST(PacketList, EnterListsThePacketsMembersAndEscComesBackToTheSamePlace) {
  Collection c;
  readerunit::ReaderSettings settings = SettingsFor(c);
  KeyScript keys;
  keys.Key(kDown).Key(kEnter);
  const size_t members = keys.Look();
  keys.Key(kEsc);
  const size_t back = keys.Look();
  // This Down also tests the place come back to: from BETA.VSK it reaches BROKEN.VSK, while a
  // highlight put back on the first row would open BETA.VSK again.
  keys.Key(kDown).Key(kEnter);
  const size_t broken = keys.Look();
  keys.Key(kEsc);
  const auto seen = RunReader(c.packets, settings, keys);
  EXPECT_EQ(Row(seen[members], 1), TitleRow("BETA.VSK : Sorting and mice"));
  EXPECT_EQ(Rows(seen[members], 2, 7),
            (std::vector<std::string>{
                "║   No.  From                 Subject                               Date       ║",
                "║     1  WIRTH                Quick sort                            1994-11-05 ║",
                "║     2  ADAMS                Bubble sort                           1993-02-01 ║",
                "║     3  KNUTH                A mouse driver                        1995-07-30 ║",
                "║     4  ADAMS                Counting words                        1994-01-01 ║",
                "║                                                                              ║",
            }));
  EXPECT_EQ(Row(seen[members], 24), "╚═ Sort : NUMBER ══ Enter Read Space Mark Extract Print Sort F1 Help Esc Back ═╝");
  EXPECT_EQ(Row(seen[members], 25), "Keys : SORT,QUICK");
  EXPECT_EQ(Rows(seen[back], 2, 8), kRows);
  EXPECT_EQ(Row(seen[back], 25), "Title : Sorting and mice");
  // A damaged packet lists the members read before the damage.
  EXPECT_EQ(Row(seen[broken], 1), TitleRow("BROKEN.VSK : ** damaged at offset 440 **"));
  EXPECT_EQ(Row(seen[broken], 4), "║     2  ADAMS                Bubble sort                           1993-02-01 ║");
  // The cut falls in the third header, so the list stops after two members and leaves this row
  // blank.
  EXPECT_EQ(Row(seen[broken], 5), "║                                                                              ║");
  c.ExpectUnchanged();
}

TEST(PacketList, AnEmptyDirectorySaysSo) {
  testing_support::ScratchDir dir;
  // The settings stay at their defaults, as no colour is checked here and the directory is given
  // to RunReader itself.
  readerunit::ReaderSettings settings;
  KeyScript keys;
  // Enter has no packet to open and must leave the list as it is; row 25 stays empty because there
  // is no highlighted packet whose title it could show.
  keys.Key(kEnter).Key(kF6);
  const size_t at = keys.Look();
  const auto seen = RunReader(dir.path(), settings, keys);
  EXPECT_EQ(Row(seen[at], 3), "║ No packets (*.VSK) in this directory                                         ║");
  EXPECT_EQ(Row(seen[at], 25), "");
}

}  // namespace
