// The console object without a terminal: monochrome by NO_COLOR, line
// output, and the screen model's scrolling and resizing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "console/attributes.h"
#include "console/cursor.h"
#include "console/screen_write.h"
#include "console/window_stack.h"
#include "console_fixture.h"

using namespace console;
using console_test::Glyphs;
using ::testing::ElementsAre;

// These tests read results from the console and screen objects themselves, with no terminal
// attached. The display kind follows the environment, so NO_COLOR is set or removed before each
// console is made.
TEST(Console, NoColorMeansAMonochromeDisplay) {
  struct Case {
    const char* value;
    int kind;
    uint16_t cursor;
  };
  // An empty value counts the same as an unset one; only a value with text in it selects
  // monochrome.
  for (const Case& c : {Case{nullptr, kVgaColour, kColourCursor}, Case{"", kVgaColour, kColourCursor},
                        Case{"1", kVgaMonochrome, kMonoCursor}}) {
    if (c.value) setenv("NO_COLOR", c.value, 1);
    else unsetenv("NO_COLOR");
    auto con = console_test::MakeConsole();
    EXPECT_EQ(DisplayKind(*con), c.kind) << (c.value ? c.value : "unset");
    EXPECT_EQ(IsMonochrome(*con), c.kind == kVgaMonochrome);
    HideCursor(*con);
    // Going through the hidden shape first proves that the normal shape is chosen by display kind
    // and not just left over.
    NormalCursor(*con);
    EXPECT_EQ(SaveCursorShape(*con), c.cursor);
  }
  // The environment belongs to the whole process, so a value left here would reach later tests.
  unsetenv("NO_COLOR");
}

TEST(Console, PrintGoesToTheLineOutputAsTheSystemsBytes) {
  std::string printed;
  auto con = console_test::MakeConsole("", 25, 80, false, &printed);
  // The prompt fills columns 1 to 28. Two backspaces move from 29 to 27, so the N printed next
  // replaces the Y between the brackets.
  con->Print("Compress A.PAS (Y/N/A/Q) [Y]\b\b");
  con->Print("N\n\x81");
  EXPECT_EQ(printed, "Compress A.PAS (Y/N/A/Q) [Y]\b\bN\n\x81");
  EXPECT_EQ(Glyphs(*con, 1, 1, 2, 28)[0], "Compress A.PAS (Y/N/A/Q) [N]");
  EXPECT_EQ(con->screen.At(2, 1).ch, 0x81);
  con->Refresh();  // nothing to show without a terminal
  EXPECT_FALSE(con->Animated());
}

TEST(Screen, ScrollAndResizeKeepTheCells) {
  Screen screen(4, 6);
  for (int r = 1; r <= 4; ++r) screen.Put(r, 1, Cell{uint8_t('0' + r), 7});
  // A negative count moves rows down: 2 and 3 drop one row, 4 falls out of the area, and the freed
  // row 2 takes the given attribute.
  screen.Scroll(Rect{2, 1, 4, 6}, -1, 0x1F);
  EXPECT_EQ(screen.At(1, 1).ch, '1');
  EXPECT_EQ(screen.At(2, 1), (Cell{' ', 0x1F}));
  EXPECT_EQ(screen.At(3, 1).ch, '2');
  EXPECT_EQ(screen.At(4, 1).ch, '3');
  screen.cursorRow = 4;
  screen.Resize(3, 8);
  EXPECT_EQ(screen.At(3, 1).ch, '2');
  EXPECT_EQ(screen.cursorRow, 3);
  EXPECT_EQ(screen.At(4, 1), (Cell{' ', 0}));  // outside reads as a blank
}

TEST(ResetWindows, EmptiesTheStackAndOptionallyClears) {
  auto con = console_test::MakeConsole();
  WriteAt(*con, 1, 1, 7, "keep");
  OpenWindow(*con, {.top = 2, .left = 2, .height = 5, .width = 5, .innerAttr = 7, .frameAttr = 7,
                    .frameStyle = kFrameSingle2});
  // Without clearing, the stack empties but the base entry keeps its attribute 7; the new 0x1E is
  // taken up only by the clearing call below.
  ResetWindows(*con, 0x1E, false);
  EXPECT_EQ(con->windows.WindowCount, 0);
  EXPECT_EQ(con->windows.entries[0].InnerAttr, 7);
  EXPECT_EQ(Glyphs(*con, 1, 1, 1, 4)[0], "keep");
  ResetWindows(*con, 0x1E, true);
  EXPECT_EQ(con->screen.normalAttr, 0x1E);
  EXPECT_EQ(con->windows.entries[0].FrameAttr, 0x1E);
  EXPECT_EQ(con->screen.At(1, 1), (Cell{' ', 0x1E}));
  EXPECT_EQ(con->windows.entries[0].Width, 80);
  EXPECT_EQ(con->windows.entries[0].Height, 25);
}
