// Screen writing: markup, wrapping writes, bars, attribute helpers, saved
// areas with the out-of-memory signal, the teletype, buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/attributes.h"
#include "console/buttons.h"
#include "console/progress_bar.h"
#include "console/saved_rect.h"
#include "console/screen_write.h"
#include "console/sound.h"
#include "console_fixture.h"

using namespace console;
using console_test::Attrs;
using console_test::Glyphs;
using ::testing::ElementsAre;

TEST(WriteMarkup, TildesSwitchAttributesAndTakeNoColumn) {
  struct Case {
    std::string text, shown, attrs;  // attrs: p = plain (7), m = marked (15)
  };
  // Each tilde flips between the two attributes. An unclosed one at the end writes nothing, and
  // "~~" flips twice, so "x" comes out plain.
  for (const Case& c : {Case{"~L~eft", "Left....", "mppp...."},
                        Case{"Press ~Esc~ to", "Press Es", "ppppppmm"},
                        Case{"ab~", "ab......", "pp......"},
                        Case{"a~b~c~d", "abcd....", "pmpm...."},
                        Case{"~~x", "x.......", "p......."}}) {
    auto con = console_test::MakeConsole();
    // Dots in a third attribute make it visible if a tilde takes up a cell or the text writes too
    // far.
    FillRect(*con, 1, 1, 25, 80, 0x01, '.');
    WriteMarkup(*con, 3, 2, 15, 7, c.text);
    EXPECT_EQ(Glyphs(*con, 3, 2, 3, 9)[0], c.shown) << c.text;
    EXPECT_EQ(Attrs(*con, 3, 2, 3, 9, {{7, 'p'}, {15, 'm'}, {1, '.'}})[0], c.attrs) << c.text;
  }
  // The text has 19 characters, less the two tildes.
  EXPECT_EQ(MarkupWidth("Press ~Esc~ to stop"), 17);
}

TEST(WriteAt, WrapsToTheNextRowAndStopsAtTheEnd) {
  auto con = console_test::MakeConsole();
  GotoRC(*con, 5, 5);
  // Row 1 has two cells left from column 79, so "ab" fills them and "cd" goes to row 2.
  WriteAt(*con, 1, 79, 0x1E, "abcd");
  EXPECT_EQ(Glyphs(*con, 1, 79, 1, 80)[0], "ab");
  EXPECT_EQ(Glyphs(*con, 2, 1, 2, 2)[0], "cd");
  // Three cells are left on the last row, so "z" is dropped. The cursor set at the start must not
  // move in either write.
  WriteAt(*con, 25, 78, 0x1E, "wxyz");
  EXPECT_EQ(Glyphs(*con, 25, 78, 25, 80)[0], "wxy");
  EXPECT_EQ(con->screen.At(1, 1).ch, ' ');  // nothing wrapped round to the top
  EXPECT_EQ(con->screen.cursorRow, 5);
  EXPECT_EQ(con->screen.cursorCol, 5);
}

TEST(DrawBar, ScaleFillAndPercent) {
  auto con = console_test::MakeConsole();
  // A total of zero counts as finished: the result is 100, with no division by zero, and the bar
  // is filled with the done character.
  EXPECT_EQ(DrawBar(*con, 5, 1, 40, 0x1A, 1, 0), 100);
  EXPECT_EQ(Glyphs(*con, 5, 1, 5, 40)[0], console_test::Repeat("▒", 40));
  EXPECT_EQ(Glyphs(*con, 6, 1, 6, 40)[0], "0%.................50%..............100%");

  auto bar = console_test::MakeConsole();
  // A quarter of 50 cells is 12.5, cut to 12. Done cells are shaded in the given attribute; the
  // remaining 38 are solid, with the foreground raised to 15.
  EXPECT_EQ(DrawBar(*bar, 5, 1, 50, 0x1A, 25, 100), 25);
  EXPECT_EQ(Glyphs(*bar, 5, 1, 5, 50)[0], console_test::Repeat("▒", 12) + console_test::Repeat("█", 38));
  EXPECT_EQ(AttrAt(*bar, 5, 12), 0x1A);
  EXPECT_EQ(AttrAt(*bar, 5, 13), 0x1F);
  EXPECT_EQ(Glyphs(*bar, 6, 1, 6, 3)[0], "   ");  // no scale after the start

  // Two thirds is 66.7 and gives 67, so the percentage is not cut off as the cell count is. A
  // count beyond the total is held at 100.
  EXPECT_EQ(DrawBar(*bar, 5, 1, 50, 0x1A, 2, 3), 67);
  EXPECT_EQ(DrawBar(*bar, 5, 1, 50, 0x1A, 500, 3), 100);
}

TEST(Attributes, CentreWithForegroundInverse) {
  // Of the five spare spaces two go left and three right. Text wider than the field comes back
  // whole, not cut.
  EXPECT_EQ(Centre("ab", 7), "  ab   ");
  EXPECT_EQ(Centre("abcdefgh", 7), "abcdefgh");
  EXPECT_EQ(Centre("", 3), "   ");

  EXPECT_EQ(WithForeground(15, 0x1A), 0x1F);
  EXPECT_EQ(WithForeground(0, 0x8A), 0x80);
  // Only the foreground half is replaced, so this would give attribute 0; 7 is returned in its
  // place. 0x80 above is not zero and stays.
  EXPECT_EQ(WithForeground(0, 0x0A), 7);

  struct Case {
    Attr in, out;
  };
  // The two halves change places and the top bit is cleared, so the result never blinks: 0x9F
  // becomes 0xF9, then 0x79. A bright foreground loses its brightness, while a blinking input gets
  // a bright foreground.
  for (Case c : {Case{0x07, 0x70}, Case{0x70, 0x07}, Case{0x1E, 0x61}, Case{0x9F, 0x79},
                 Case{0xCA, 0x2C}}) {
    EXPECT_EQ(Inverse(c.in), c.out) << int(c.in);
  }
}

TEST(SavedRect, RoundTripsAndClipsToTheScreen) {
  auto con = console_test::MakeConsole();
  console_test::FillPattern(*con);
  const auto before = console_test::AllCells(*con);
  // Rows 24 to 26 and columns 78 to 82 are clipped to 2 rows of 3 cells. Each cell takes two
  // bytes, the character first and then the attribute.
  CellBytes saved = SaveRect(*con, 24, 78, 26, 82);
  ASSERT_EQ(saved.size(), size_t(2 * 3 * 2));
  EXPECT_EQ(saved[0], con->screen.At(24, 78).ch);
  EXPECT_EQ(saved[1], con->screen.At(24, 78).attr);
  FillRect(*con, 1, 1, 25, 80, 0, ' ');
  // The restore is given the same unclipped rectangle as the save, so both clip alike and the
  // bytes fall on the right cells.
  RestoreRect(*con, 24, 78, 26, 82, saved);
  EXPECT_EQ(con->screen.At(25, 80), before.back());
  EXPECT_EQ(con->screen.At(23, 80).ch, ' ');

  CellBytes row = SaveRow(*con, 25);
  EXPECT_EQ(row.size(), size_t(160));
  // A saved row is not tied to its place: row 25 is put back on row 3.
  RestoreRow(*con, 3, row);
  EXPECT_EQ(con->screen.At(3, 80), before.back());
}

TEST(SavedRect, WholeScreenWithCursorAndNormalAttribute) {
  auto con = console_test::MakeConsole();
  console_test::FillPattern(*con);
  const auto before = console_test::AllCells(*con);
  GotoRC(*con, 7, 8);
  con->screen.normalAttr = 0x1E;
  SavedScreen saved = SaveScreen(*con);
  FillRect(*con, 1, 1, 25, 80, 0, ' ');
  con->screen.normalAttr = 7;
  con->screen.cursorShape = kHiddenCursorBit;
  RestoreScreen(*con, saved);
  EXPECT_EQ(console_test::AllCells(*con), before);
  EXPECT_EQ(con->screen.cursorRow, 7);
  EXPECT_EQ(con->screen.cursorCol, 8);
  EXPECT_EQ(con->screen.normalAttr, 0x1E);
  EXPECT_EQ(con->screen.cursorShape, kColourCursor);
}

TEST(SavedRect, OutOfMemoryIsSignalledAndRestoresNothing) {
  auto con = console_test::MakeConsole();
  con->settings.rectMemory = 10;
  con->screen.normalAttr = 0x1F;
  // The area needs 2 x 10 x 2 = 40 bytes, more than the 10 allowed. Callers learn of this from the
  // empty result, and the user from the message on the bottom row in the normal attribute.
  CellBytes saved = SaveRect(*con, 1, 1, 2, 10);
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(Glyphs(*con, 25, 1, 25, 19)[0], " Out Of Memory !!  ");
  EXPECT_EQ(AttrAt(*con, 25, 1), 0x1F);
  EXPECT_EQ(con->speaker.toneDivisor, kTimerClockHz / 220);
  // The sound lasts 200 ms, then the message stays up for 5 seconds.
  EXPECT_EQ(con->speaker.delayedMs, 200 + 5000);
  WriteAt(*con, 1, 1, 7, "x");
  // Passing the empty result on does nothing, so callers can restore without checking; "x" stays.
  RestoreRect(*con, 1, 1, 2, 10, saved);
  EXPECT_EQ(con->screen.At(1, 1).ch, 'x');
}

TEST(Teletype, LinesBackspaceAndScrollingInsideTheTextWindow) {
  auto con = console_test::MakeConsole();
  con->screen.textWindow = Rect{2, 3, 4, 8};
  GotoRC(*con, 2, 3);
  // The window is six columns wide, so the third line wraps into "three ", "(Y/N) " and "[N]",
  // scrolling twice. The backspaces leave the cursor on "N", which "Y" then replaces, and the next
  // line feed scrolls once more.
  con->Print("one\ntwo\nthree (Y/N) [N]\b\b");
  con->Print("Y\nfour");
  EXPECT_THAT(Glyphs(*con, 1, 1, 5, 9), ElementsAre("         ", "  (Y/N)  ", "  [Y]    ", "  four   ",
                                                    "         "));
}

TEST(Teletype, LinesOnlyScrollTheWindow) {
  auto con = console_test::MakeConsole();
  con->screen.textWindow = Rect{1, 1, 2, 80};
  con->Print("a\nb\nc\n");
  // The line feed after "c" scrolls at once, so "c" is on the top row with an empty row below it.
  EXPECT_THAT(Glyphs(*con, 1, 1, 3, 1), ElementsAre("c", " ", " "));
  EXPECT_FALSE(con->screen.Used());  // plain lines alone do not ask for the full screen
}

TEST(Buttons, PlainButtonShadowAndPress) {
  auto con = console_test::MakeConsole();
  FillRect(*con, 1, 1, 25, 80, 0x30, '.');
  Button ok = MakeButton(5, 10, 0x70, 0x7F, kButtonPlain, "~O~k");
  DrawButton(*con, ok);
  // The shadow is one cell to the right of the text and a row below it, shifted right by one. It
  // keeps the background already there and draws in black, so 0x30 is unchanged.
  EXPECT_THAT(Glyphs(*con, 5, 9, 6, 13), ElementsAre(".Ok▀.", "..▄▄."));
  EXPECT_EQ(AttrAt(*con, 5, 12), 0x30);
  EXPECT_EQ(AttrAt(*con, 5, 10), 0x7F);
  const auto drawn = console_test::AllCells(*con);
  PressButton(*con, ok);
  // A press must end with the button drawn exactly as before.
  EXPECT_EQ(console_test::AllCells(*con), drawn);
  EXPECT_EQ(con->speaker.delayedMs, kButtonPressMs);

  Button panel = MakeButton(10, 10, 0x70, 0x74, kButtonPanel, "~R~etry");
  DrawButton(*con, panel);
  // The frame is nine columns wide: five for "Retry", a space on each side and the two edges. The
  // tildes are not counted.
  EXPECT_THAT(Glyphs(*con, 10, 10, 12, 18), ElementsAre("┌───────┐", "│ Retry │", "└───────┘"));
  EXPECT_EQ(AttrAt(*con, 10, 12), 0x7F);  // raised: light top edge
  EXPECT_EQ(AttrAt(*con, 11, 12), 0x74);
}
