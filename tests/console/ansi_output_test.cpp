// ANSI console output into the text window: positions, moves, clearing,
// saved cursor, colours, and sequences split between writes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/ansi_output.h"
#include "console/screen_write.h"
#include "console_fixture.h"

using namespace console;
using console_test::Attrs;
using console_test::Glyphs;
using ::testing::ElementsAre;

// Each test sends escape sequences through an AnsiWriter and compares the screen model with a text
// picture. Sequence positions count from the text window's corner. In the first two tests that
// window covers rows 2 to 5 and columns 2 to 9, and the dots around it must survive.
TEST(AnsiWriter, CursorSequencesInsideTheTextWindow) {
  auto con = console_test::MakeConsole();
  FillRect(*con, 1, 1, 25, 80, 7, '.');
  con->screen.textWindow = Rect{2, 2, 5, 9};
  GotoRC(*con, 2, 2);
  AnsiWriter ansi(*con);
  // 3;4 is screen row 4, column 5, where c lands; u returns just behind it for e. Row 9 lies
  // beyond the window and stops at its last row, 5.
  ansi.Write("\x1b[2J" "ab\x1b[3;4Hc\x1b[s\x1b[1;1Hd\x1b[u" "e\x1b[2Af\x1b[9;3Hg");
  ansi.Write("\x1b[2;1Hxxxx\x1b[2D\x1b[K");
  EXPECT_THAT(Glyphs(*con, 1, 1, 6, 10), ElementsAre("..........",
                                                     ".db   f  .",
                                                     ".xx      .",
                                                     ".   ce   .",
                                                     ".  g     .",
                                                     ".........."));
}

TEST(AnsiWriter, EraseFormsStayInTheTextWindowAndUnknownSequencesAreDropped) {
  auto con = console_test::MakeConsole();
  FillRect(*con, 1, 1, 25, 80, 7, '.');
  con->screen.textWindow = Rect{2, 2, 5, 9};
  AnsiWriter ansi(*con);
  // 1J ends at row 3, column 4, the cursor's own cell included; 1K likewise blanks row 5 up to
  // column 8 and leaves the dot in column 9.
  ansi.Write("\x1b[2;3H\x1b[1J\x1b[3;3H\x1b[2K\x1b[4;7H\x1b[1K\x1b[?25l\x1b[5n\x1b[0c");
  EXPECT_THAT(Glyphs(*con, 1, 1, 6, 10), ElementsAre("..........",
                                                     ".        .",
                                                     ".   ......",
                                                     ".        .",
                                                     ".       ..",
                                                     ".........."));
  ansi.Write("\x1b[2;6H\x1b[J");
  EXPECT_THAT(Glyphs(*con, 1, 1, 6, 10), ElementsAre("..........",
                                                     ".        .",
                                                     ".   ..   .",
                                                     ".        .",
                                                     ".        .",
                                                     ".........."));
}

TEST(AnsiWriter, ColoursChangeTheNormalAttribute) {
  auto con = console_test::MakeConsole();
  AnsiWriter ansi(*con);
  ansi.Write("a\x1b[1;31;44mb\x1b[");
  // The sequence begun in the previous write ends here, so c is back at 0x07. Reverse and blink
  // give 0xF0, then 32 replaces only the foreground: 0xF2. An escape not followed by a bracket is
  // shown as its glyph.
  ansi.Write("0mc\x1b[5;7;32md\x1bx");
  EXPECT_THAT(Glyphs(*con, 1, 1, 1, 6), ElementsAre("abcd←x"));
  EXPECT_THAT(Attrs(*con, 1, 1, 1, 4, {{0x07, 'n'}, {0x1C, 'r'}, {0xF2, 'g'}}),
              ElementsAre("nrng"));
}
