// The text viewer on the screen model: layout, displayed lines, paging and
// scrolling keys, auto-scroll, printing, help, and the file-error path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/keyboard.h"
#include "viewer/view_text_file.h"
#include "viewer_fixture.h"

using namespace viewer_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Keys as the bytes a terminal sends, so the tests pass through the key decoding too. However many
// bytes it has, a key is one read, and the fixture keeps one screen per read: screens[0] is the
// view at the first key, screens[n] what n keys made of it. Rows count from 0 there, so [24] is
// the status row, while Rows() counts from 1.
constexpr const char* kPgDn = "\x1b[6~";
constexpr const char* kPgUp = "\x1b[5~";
constexpr const char* kHome = "\x1b[H";
constexpr const char* kEnd = "\x1b[F";
constexpr const char* kUp = "\x1b[A";
constexpr const char* kDown = "\x1b[B";
constexpr const char* kRight = "\x1b[C";
constexpr const char* kLeft = "\x1b[D";
constexpr const char* kCtrlRight = "\x1b[1;5C";
constexpr const char* kCtrlLeft = "\x1b[1;5D";
constexpr const char* kF1 = "\x1bOP";

std::string Times(const std::string& keys, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += keys;
  return out;
}

// Rows 2.. of the text area showing lines first..last of NumberedLines.
std::vector<std::string> NumberedRows(int first, int last) {
  std::vector<std::string> rows;
  for (int n = first; n <= last; ++n) rows.push_back(Row("line " + std::to_string(n)));
  return rows;
}

const std::string kStatusStart = " PgDn,PgUp,Home,End,↑,↓,←,→   Line : 1     Col : 1    Strip[OFF]  Print[OFF]    ";

TEST_F(ViewerTest, FullScreenLayoutWithTitleTextAndStatus) {
  // The escape byte is followed by a space, not by a sequence, so no play comes before the view
  // and X is the only key needed.
  Show("ab\tc\r\nbell\a and \x01\x1b glyphs\r\nthird", "X");
  EXPECT_EQ(view->HandleKeys(), 'X');
  EXPECT_THAT(Rows(1, 5), ElementsAre(Row(std::string(31, ' ') + " VIEW : NOTES.TXT "),
                                      Row("ab      c"),
                                      "bell and ☺← glyphs" + std::string(62, ' '),
                                      Row("third"),
                                      Row("")));
  EXPECT_EQ(Rows(24, 24)[0], Row(""));
  EXPECT_EQ(StatusRow(), kStatusStart);
  // Columns 2 to 27 are the key names and 31 to 37 "Line : ", both in attribute 14; the number in
  // column 38 is in 15.
  EXPECT_THAT(console_test::Attrs(*con, 25, 1, 25, 38, {{14, 'h'}, {15, 'n'}}),
              ElementsAre("n" + std::string(26, 'h') + "nnn" + std::string(7, 'h') + "n"));
  EXPECT_THAT(console_test::Attrs(*con, 1, 31, 1, 50, {{14, 't'}, {15, 'w'}}),
              ElementsAre("w" + std::string(18, 't') + "w"));
  EXPECT_EQ(view->height, 23);
  EXPECT_EQ(view->width, 80);
}

TEST_F(ViewerTest, WindowedLayoutWithTheTitleInTheFrame) {
  EnterScratch();
  testing_support::WriteFileBytes(scratch_ / "notes.txt", NumberedLines(40));
  ASSERT_TRUE(Start("notes.txt", "Notes", "X", false, false));
  view->HandleKeys();
  // Two runs of 31 dashes, a title of 14 characters and the corners make a frame of 78 columns,
  // which leaves two for the shadow.
  const std::string dashes31 = console_test::Repeat("─", 31);
  EXPECT_THAT(Rows(1, 3), ElementsAre("┌" + dashes31 + " VIEW : Notes " + console_test::Repeat("─", 31) + "┐  ",
                                      "│" + Row("line 1", 76) + "│  ",
                                      "│" + Row("line 2", 76) + "│  "));
  EXPECT_EQ(Rows(22, 22)[0], "│" + Row("line 21", 76) + "│  ");
  EXPECT_EQ(Rows(23, 23)[0], "└" + console_test::Repeat("─", 76) + "┘  ");
  EXPECT_EQ(StatusRow(), " PgDn,PgUp,Home,End,↑,↓,←,→   Line : 1     Col : 1    Strip[OFF]  Print[OFF]    ");
  EXPECT_EQ(view->height, 21);
  EXPECT_EQ(view->width, 76);
  EXPECT_EQ(console_test::Attrs(*con, 24, 1, 24, 80, {{8, 's'}, {7, '.'}})[0],
            ".." + std::string(78, 's')) << "the shadow below";
}

TEST_F(ViewerTest, PagingKeysMoveTheFirstLine) {
  Show(NumberedLines(100), Times(kPgDn, 4) + kPgUp + kHome + kEnd + "X");
  view->HandleKeys();
  // The fourth PgDn finds no whole page left and goes to the end.
  EXPECT_THAT(LinesAtKeys(), ElementsAre(1, 24, 47, 70, 78, 55, 1, 78));
  EXPECT_THAT(Rows(2, 24), ElementsAreArray(NumberedRows(78, 100)));
}

// With the page height (23) as the first line, a page up lands exactly on
// line 1; one line further down it lands on line 1 by the full step.
TEST_F(ViewerTest, PgUpFromTheLineOfThePageHeightShowsTheFirstLine) {
  Show(NumberedLines(100), Times(kDown, 22) + kPgUp + Times(kDown, 23) + kPgUp + "X");
  view->HandleKeys();
  const std::vector<int> lines = LinesAtKeys();
  // Guards the fixed indexes below: 22 + 1 + 23 + 1 + 1 keys were read.
  ASSERT_EQ(lines.size(), 48u);
  EXPECT_EQ(lines[22], 23);
  EXPECT_EQ(lines[23], 1);
  EXPECT_EQ(lines[46], 24);
  EXPECT_EQ(lines[47], 1);
  EXPECT_THAT(screens[23], ElementsAreArray(screens[0]));
  EXPECT_THAT(Rows(2, 24), ElementsAreArray(NumberedRows(1, 23)));
}

TEST_F(ViewerTest, EndAndPgDnOnAShortFileKeepTheFirstLine) {
  Show(NumberedLines(10), std::string(kEnd) + kPgDn + "X");
  view->HandleKeys();
  EXPECT_THAT(LinesAtKeys(), ElementsAre(1, 1, 1));
  std::vector<std::string> rows = NumberedRows(1, 10);
  rows.resize(23, Row(""));
  EXPECT_THAT(Rows(2, 24), ElementsAreArray(rows));
}

TEST_F(ViewerTest, UpAtTheTopAndDownAtTheEndDoNothing) {
  Show(NumberedLines(30), std::string(kUp) + kEnd + kDown + kUp + "X");
  view->HandleKeys();
  EXPECT_THAT(LinesAtKeys(), ElementsAre(1, 1, 8, 8, 7));
  EXPECT_THAT(screens[1], ElementsAreArray(screens[0])) << "Up at line 1";
  EXPECT_THAT(screens[3], ElementsAreArray(screens[2])) << "Down at the end";
  EXPECT_THAT(Rows(2, 24), ElementsAreArray(NumberedRows(7, 29)));
}

TEST_F(ViewerTest, SidewaysScrollStopsAtColumn175) {
  std::string line;
  for (int i = 0; i < 255; ++i) line += char('A' + i % 26);
  // The first five keys go +1, +8, -1, -8 and a Left that stays at 1. Then 21 steps of 8 give 169,
  // and seven of 1 would give 176, one past the limit.
  Show(line + "\r\n", std::string(kRight) + kCtrlRight + kLeft + kCtrlLeft + kLeft +
                          Times(kCtrlRight, 21) + Times(kRight, 7) + "X");
  view->HandleKeys();
  std::vector<int> columns;
  for (const auto& screen : screens) {
    const size_t at = screen[24].find("Col : ");
    columns.push_back(std::stoi(screen[24].substr(at + 6)));
  }
  EXPECT_THAT(std::vector<int>(columns.begin(), columns.begin() + 6),
              ElementsAre(1, 2, 10, 9, 1, 1));
  EXPECT_EQ(columns[26], 169);
  EXPECT_EQ(columns.back(), 175);
  EXPECT_EQ(columns[columns.size() - 2], 175) << "Right at 175 stays";
  // Column 175 is index 174; the 80 columns from there show characters 175 to 254.
  EXPECT_EQ(Rows(2, 2)[0], Row(line.substr(174)));
}

TEST_F(ViewerTest, AutoScrollStopsWithLine77AtTheTop) {
  // X is not given as a typed key, so the polls during the scroll do not see it and it ends the
  // call afterwards.
  Show(NumberedLines(100), "AX");
  view->HandleKeys();
  // One line short of 78, where End would go.
  EXPECT_EQ(view->firstLine, 77u);
  EXPECT_THAT(Rows(2, 24), ElementsAreArray(NumberedRows(77, 99)));
  EXPECT_EQ(con->speaker.delayedMs, 76 * 750) << "the delay after each of the 76 steps";
}

TEST_F(ViewerTest, DigitsSetTheAutoScrollSpeedAndOtherKeysStopIt) {
  // Typed keys: the poll sees the digits before any line has scrolled.
  Show(NumberedLines(100), "A09XY", true);
  EXPECT_EQ(view->HandleKeys(), 'Y');
  // The later digit, 9, holds. X stops the scroll and is used up by that, so the call returns Y.
  EXPECT_EQ(view->autoScrollDelayMs, 1500);
  EXPECT_EQ(view->firstLine, 1u);
}

TEST_F(ViewerTest, OtherKeysEndTheCallAndChangeNothing) {
  Show(NumberedLines(30), "XX");
  view->HandleKeys();
  const auto before = console_test::AllCells(*con);
  EXPECT_EQ(view->HandleKeys(), 'X');
  EXPECT_EQ(console_test::AllCells(*con), before);
}

TEST_F(ViewerTest, ViewTextFileEndsOnEscAndRestoresTheScreen) {
  EnterScratch();
  testing_support::WriteFileBytes(scratch_ / "notes.txt", NumberedLines(40));
  // X ends a HandleKeys call but not the viewer, which goes on to read PgDn and ends on Esc.
  con = console_test::MakeConsole(std::string("X") + kPgDn + "\x1b");
  // A pattern, and below it a changed attribute, so that anything not put back shows.
  console_test::FillPattern(*con);
  con->screen.normalAttr = 0x1E;
  const auto before = console_test::AllCells(*con);
  EXPECT_TRUE(viewer::ViewTextFile(*con, "notes.txt", "", kColours, true));
  EXPECT_EQ(console_test::AllCells(*con), before);
  EXPECT_EQ(con->screen.normalAttr, 0x1E);
  EXPECT_EQ(con->windows.WindowCount, 0);
}

TEST_F(ViewerTest, PrintingCopiesDrawnRowsBelowTheFirstAndEjectsPages) {
  Show(NumberedLines(3), "PXPX");
  view->HandleKeys();
  // Rows past the end of the file print as empty lines.
  std::string expected = "line 2\r\nline 3\r\n";
  // With the two lines above this makes 22, one less than the 23 rows of text.
  for (int row = 4; row <= 23; ++row) expected += "\r\n";
  EXPECT_EQ(printed, expected + "\f\r\n");
  EXPECT_NE(StatusRow().find("Print[ON]"), std::string::npos);
  // Printing stayed on after the first call, so the next P turns it off.
  printed.clear();
  view->HandleKeys();
  EXPECT_EQ(printed, "\f\r\n") << "turning printing off ejects; X then ejects nothing";
}

TEST_F(ViewerTest, HexAndStripToggles) {
  // The screens in order: plain, hex, plain again, stripped.
  Show("A\x01\x82z\r\n", "HHSX");
  view->HandleKeys();
  // The first group and the start of the second: 16 characters, their codes.
  const std::string spaces16(16, ' ');
  std::string codes16;
  for (int i = 0; i < 16; ++i) codes16 += "20";
  // A group is 16 characters, a bar, 32 hex digits and a bar, 50 columns; the 30 left hold 16
  // blanks, a bar and 13 digits. substr(8) drops the four codes that 4101827A replaces.
  const std::string hexRow = "A☺éz" + std::string(12, ' ') + "│4101827A" + codes16.substr(8) +
                             "│" + spaces16 + "│" + codes16.substr(0, 13);
  EXPECT_EQ(screens[1][1], hexRow);
  EXPECT_EQ(screens[2][1], Row("A☺éz", 83));  // glyphs of three and two bytes
  EXPECT_EQ(screens[3][1], Row("Az"));
  EXPECT_NE(StatusRow().find("Strip[ON]"), std::string::npos);
}

// A screen row with the help window over the view: the view's line, the
// window's columns 20..59, and the view's blanks after it.
std::string HelpRow(int viewLine, const std::string& window) {
  return Row("line " + std::to_string(viewLine), 19) + window + std::string(21, ' ');
}

std::string Dashes(int count) { return console_test::Repeat("─", count); }

TEST_F(ViewerTest, HelpWindowListsTheKeysUntilAKey) {
  Show(NumberedLines(30), std::string(kF1) + "kX");
  view->HandleKeys();
  // Index 0 is the title, so index n is the row of line n and the two numbers agree below.
  const auto& help = screens[1];
  const std::string blank(38, ' ');
  EXPECT_THAT(std::vector<std::string>(help.begin() + 1, help.begin() + 5),
              ElementsAre(HelpRow(1, "┌" + Dashes(13) + " VIEW : HELP " + Dashes(12) + "┐"),
                          HelpRow(2, "│" + blank + "│"),
                          HelpRow(3, "│ " + Row(" F          Find text", 37) + "│"),
                          HelpRow(4, "│ " + Row(" C          Find (Case sensitive)", 37) + "│")));
  EXPECT_EQ(help[20], HelpRow(20, "│ " + Row("Ctrl-Left   Scroll 8 chars left", 37) + "│"));
  EXPECT_EQ(help[21], HelpRow(21, "│" + blank + "│"));
  EXPECT_EQ(help[22], HelpRow(22, "└" + Dashes(10) + " Any Key Continues " + Dashes(9) + "┘"));
  // Column 20 + 1 + 10 = 31 is where the prompt began. Its attribute 0x8E is gone, and Attrs gives
  // "?" for one not in its list.
  EXPECT_EQ(console_test::Attrs(*con, 23, 31, 23, 31, {{0x8E, 'b'}})[0], "?")
      << "the view is redrawn";
  EXPECT_THAT(screens[2], ElementsAreArray(screens[0])) << "the view is back after the key";
}

TEST_F(ViewerTest, FileErrorIsShownAndTheViewGoesOnEmpty) {
  ASSERT_TRUE(Start("missing.txt", "Notes", "kX"));
  // The k answers the error message and is used up; X then ends the call.
  EXPECT_EQ(view->HandleKeys(), 'X');
  EXPECT_EQ(screens[0][24], Row("> File not found. .. any Key"));
  EXPECT_EQ(screens[0][0], Row(std::string(33, ' ') + " VIEW : Notes "));
  EXPECT_EQ(view->lineCount, 0u);
  EXPECT_EQ(con->speaker.bells, 1);
}

}  // namespace
