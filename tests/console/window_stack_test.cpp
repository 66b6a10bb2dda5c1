// Window stack: saving and restoring what windows cover, frames, titles,
// shadows, the 30-window limit, panels and the double panel's clamping.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/frames.h"
#include "console/panels.h"
#include "console/screen_write.h"
#include "console/sound.h"
#include "console/window_stack.h"
#include "console_fixture.h"

using namespace console;
using console_test::Attrs;
using console_test::Glyphs;
using ::testing::ElementsAre;

// Drives the window, frame and panel calls on a console built by MakeConsole, then reads back
// cells, attributes and window records. Many tests fill the screen with a known pattern, open a
// window, compare the area around it, close it and compare the screen with a copy taken earlier.
// Rectangles are {top, left, bottom, right}, counted from 1 with both ends included, while
// AllCells gives one flat list counted from 0. Window records are numbered from 1, so savedArea[1]
// belongs to the first window opened.
TEST(WindowStack, MetadataWindowIsRestoredCellForCell) {
  auto con = console_test::MakeConsole();
  console_test::FillPattern(*con);
  const auto before = console_test::AllCells(*con);
  // The cursor starts away from the place where the window will put it, (7, 4), so finding it at
  // (4, 9) after the close proves that it was restored.
  GotoRC(*con, 4, 9);

  OpenWindow(*con, {.top = 6, .left = 3, .height = 7, .width = 76, .innerAttr = 15, .frameAttr = 15,
                    .frameStyle = kFrameSingle});
  EXPECT_EQ(con->windows.WindowCount, 1);
  // The bottom row is 6 + 7 - 1 = 12 and the right column 3 + 76 - 1 = 78. Without a shadow the
  // saved area is exactly the window.
  EXPECT_EQ(con->windows.savedArea[1], (Rect{6, 3, 12, 78}));
  // A frame takes one cell on each side, and opening the window puts the cursor in the first cell
  // inside it.
  EXPECT_EQ(con->screen.textWindow, (Rect{7, 4, 11, 77}));
  EXPECT_EQ(con->screen.cursorRow, 7);
  EXPECT_EQ(con->screen.cursorCol, 4);
  auto frame = Glyphs(*con, 6, 3, 12, 78);
  EXPECT_EQ(frame.front(), "┌" + console_test::Repeat("─", 74) + "┐");
  EXPECT_EQ(frame.back(), "└" + console_test::Repeat("─", 74) + "┘");
  EXPECT_EQ(frame[3], "│" + std::string(74, ' ') + "│");
  // Outside the window nothing changed.
  EXPECT_EQ(con->screen.At(5, 3), before[size_t(4 * 80 + 2)]);
  // Column 79 is the first one right of the window. Cell (row, col) sits at (row - 1) * 80 + col -
  // 1 in the flat list.
  EXPECT_EQ(con->screen.At(6, 79), before[size_t(5 * 80 + 78)]);

  CloseWindow(*con);
  EXPECT_EQ(con->windows.WindowCount, 0);
  EXPECT_EQ(console_test::AllCells(*con), before);
  EXPECT_EQ(con->screen.cursorRow, 4);
  EXPECT_EQ(con->screen.cursorCol, 9);
  EXPECT_EQ(con->screen.textWindow, con->screen.Whole());
}

TEST(WindowStack, TitleColumns) {
  auto con = console_test::MakeConsole();
  OpenWindow(*con, {.top = 6, .left = 3, .height = 7, .width = 76, .innerAttr = 15, .frameAttr = 15,
                    .frameStyle = kFrameSingle});
  const std::string title(20, 'T');
  // The 20 characters leave 76 - 20 = 56 columns of the top edge, 28 on each side, so the title
  // runs from column 3 + 28 = 31 to 50, with the frame's line still showing at 30 and 51.
  WindowTitle(*con, 0, kTitleCentred, 0x1F, title);
  EXPECT_EQ(con->screen.At(6, 30).ch, 0xC4);
  EXPECT_EQ(con->screen.At(6, 31).ch, 'T');
  EXPECT_EQ(con->screen.At(6, 31).attr, 0x1F);
  EXPECT_EQ(con->screen.At(6, 50).ch, 'T');
  EXPECT_EQ(con->screen.At(6, 51).ch, 0xC4);

  // Both titles share the bottom row, 12, and must not disturb each other. The left one starts two
  // columns in from the corner, at 3 + 2 = 5.
  WindowTitle(*con, kTitleBottomEdge, kTitleLeft, 0x1F, "ab");
  WindowTitle(*con, kTitleBottomEdge, kTitleRight, 0x1F, "yz");
  EXPECT_THAT(Glyphs(*con, 12, 3, 12, 8), ElementsAre("└─ab──"));
  // Right: left + width - 2 - length - 1 = 3 + 76 - 5 = 74.
  EXPECT_THAT(Glyphs(*con, 12, 73, 12, 78), ElementsAre("─yz──┘"));
}

TEST(WindowStack, ThirtyWindowsThenTheThirtyFirstIsRefused) {
  std::string printed;
  auto con = console_test::MakeConsole("", 25, 80, false, &printed);
  // Each window starts one column right of the one before, from column 2 to 31, so they overlap
  // heavily and the last still ends on screen at column 40.
  for (int i = 0; i < kMaxWindows; ++i) OpenWindow(*con, {.top = 2, .left = 2 + i, .height = 5,
                                                          .width = 10, .innerAttr = 7, .frameAttr = 7,
                                                          .frameStyle = kFrameSingle2});
  EXPECT_EQ(con->windows.WindowCount, 30);
  const auto before = console_test::AllCells(*con);
  // This window would cover rows 10 to 14 and columns 10 to 19. Cell (11, 11) would lie inside it,
  // so that cell keeping its earlier value shows that nothing was drawn.
  OpenWindow(*con, {.top = 10, .left = 10, .height = 5, .width = 10, .innerAttr = 0x4F, .frameAttr = 0x4F,
                    .frameStyle = kFrameSingle2});
  EXPECT_EQ(con->windows.WindowCount, 30);
  EXPECT_EQ(printed, "\a\aToo Many Windows!\n");
  // Only the teletype line of the message changed the screen, not a window.
  EXPECT_EQ(con->screen.At(11, 11), before[size_t(10 * 80 + 10)]);

  CloseAllWindows(*con);
  EXPECT_EQ(con->windows.WindowCount, 0);
}

TEST(WindowStack, AttributeShadowOnTheRight) {
  auto con = console_test::MakeConsole();
  // One character and one attribute everywhere make a shadow easy to tell apart: a tint changes
  // the attribute and leaves the 'x', a shade replaces both.
  FillRect(*con, 1, 1, 25, 80, 0x17, 'x');
  OpenWindow(*con, {.top = 3, .left = 3, .height = 4, .width = 6, .innerAttr = 0x70, .frameAttr = 0x70,
                    .frameStyle = kFrameSingle2, .shadowStyle = kShadowTintRight});
  // The window itself ends at row 6, column 8. The shadow adds one row and two columns, and these
  // must be saved too or closing would leave the shadow behind.
  EXPECT_EQ(con->windows.savedArea[1], (Rect{3, 3, 7, 10}));
  EXPECT_THAT(Glyphs(*con, 2, 2, 8, 11), ElementsAre("xxxxxxxxxx",
                                                     "x┌────┐xxx",
                                                     "x│    │xxx",
                                                     "x│    │xxx",
                                                     "x└────┘xxx",
                                                     "xxxxxxxxxx",
                                                     "xxxxxxxxxx"));
  // The map turns each attribute into a letter for the picture. The shadow starts one row down at
  // columns 9 and 10, and its bottom row starts two columns in, running from column 5 to 10.
  EXPECT_THAT(Attrs(*con, 2, 2, 8, 11, {{0x17, '.'}, {0x70, 'W'}, {8, 's'}}),
              ElementsAre("..........",
                          ".WWWWWW...",
                          ".WWWWWWss.",
                          ".WWWWWWss.",
                          ".WWWWWWss.",
                          "...ssssss.",
                          ".........."));
  CloseWindow(*con);
  EXPECT_THAT(Attrs(*con, 2, 2, 8, 11, {{0x17, '.'}}), ::testing::Each(std::string(10, '.')));
}

TEST(WindowStack, ShadeShadowOnTheRightAndTheStackedShadowAttribute) {
  auto con = console_test::MakeConsole();
  FillRect(*con, 1, 1, 25, 80, 0x17, 'x');
  OpenWindow(*con, {.top = 3, .left = 3, .height = 4, .width = 6, .innerAttr = 0x70, .frameAttr = 0x70,
                    .frameStyle = kFrameSingle2, .shadowStyle = kShadowLightRight});
  // Columns 8 to 11 hold the window's right edge, the two shadow columns and one untouched column.
  // Unlike the tint, this style overwrites the 'x'.
  EXPECT_THAT(Glyphs(*con, 3, 8, 7, 11), ElementsAre("┐xxx", "│░░x", "│░░x", "┘░░x", "░░░x"));
  EXPECT_EQ(AttrAt(*con, 7, 5), 8);
  EXPECT_EQ(AttrAt(*con, 7, 4), 0x17);  // the row below starts two columns in

  // A window whose probe cell (two rows below, left column) already shows
  // the shadow attribute gets the other one.
  OpenWindow(*con, {.top = 2, .left = 5, .height = 4, .width = 4, .innerAttr = 0x70, .frameAttr = 0x70,
                    .frameStyle = kFrameSingle2, .shadowStyle = kShadowLightRight});
  // The second window ends at row 5, so its probe cell is (7, 5), part of the first window's
  // bottom shadow with attribute 8. The new shadow therefore uses 7, on the right at (3, 9) and
  // below at (6, 7), while the old shadow outside it keeps 8.
  EXPECT_EQ(AttrAt(*con, 7, 5), 8);
  EXPECT_EQ(AttrAt(*con, 3, 9), 7);
  EXPECT_EQ(AttrAt(*con, 6, 7), 7);
}

TEST(WindowStack, ShadowsOnTheLeftAndBlockShadows) {
  auto con = console_test::MakeConsole();
  FillRect(*con, 1, 1, 25, 80, 0x17, 'x');
  OpenWindow(*con, {.top = 3, .left = 5, .height = 3, .width = 4, .innerAttr = 0x70, .frameAttr = 0x70,
                    .frameStyle = kFrameBlank, .shadowStyle = kShadowLightLeft});
  // The window's own columns are 5 to 8. A shadow on the left moves the saved left column to 5 - 2
  // = 3 and leaves the right one alone. The bottom shadow row ends two columns short of the
  // window's right edge, at column 6.
  EXPECT_EQ(con->windows.savedArea[1], (Rect{3, 3, 6, 8}));
  EXPECT_THAT(Glyphs(*con, 3, 2, 6, 9), ElementsAre("xxx    x", "x░░    x", "x░░    x", "x░░░░xxx"));
  // Closing brings back the plain 'x' fill, which the next window's picture relies on.
  CloseWindow(*con);

  OpenWindow(*con, {.top = 3, .left = 5, .height = 3, .width = 4, .innerAttr = 0x70, .frameAttr = 0x70,
                    .frameStyle = kFrameBlank, .shadowStyle = kShadowBlockRight});
  // This shadow is only one column wide. Half blocks start it at the top right and form the row
  // below, from column 6 to 9.
  EXPECT_THAT(Glyphs(*con, 3, 4, 6, 10), ElementsAre("x    ▄x", "x    █x", "x    █x", "xx▀▀▀▀x"));
  // The attribute's high digit is the background and is kept from 0x17; only the foreground drops
  // to 0.
  EXPECT_EQ(AttrAt(*con, 4, 9), 0x10);  // black on the blue that was there
}

TEST(WindowStack, WindowWithoutSavedCopyLeavesItsImage) {
  auto con = console_test::MakeConsole();
  // With no memory for saved rectangles the window still opens and counts, but there is nothing to
  // put back when it closes.
  con->settings.rectMemory = 0;
  OpenWindow(*con, {.top = 5, .left = 5, .height = 4, .width = 10, .innerAttr = 0x4F, .frameAttr = 0x4F,
                    .frameStyle = kFrameSingle2});
  EXPECT_EQ(con->windows.WindowCount, 1);
  // The timer divides its clock by this number, so the warning tone is 220 Hz.
  EXPECT_EQ(con->speaker.toneDivisor, kTimerClockHz / 220);
  EXPECT_EQ(Glyphs(*con, 25, 1, 25, 18)[0], " Out Of Memory !! ");
  CloseWindow(*con);
  EXPECT_EQ(con->windows.WindowCount, 0);
  // The frame's top left corner is still there after the close, although the count has gone back
  // to 0.
  EXPECT_EQ(con->screen.At(5, 5).ch, 0xDA);
}

TEST(WindowStack, ClosingEffectsEndWithTheScreenRestored) {
  // The effect is chosen when the window opens and plays at the close. Whatever it draws on the
  // way, the final screen must be the same, so one loop serves all and a failure prints the
  // effect's number.
  for (int effect : {20, 22, 23, 24, 25, 26}) {
    auto con = console_test::MakeConsole();
    console_test::FillPattern(*con);
    const auto before = console_test::AllCells(*con);
    OpenWindow(*con, {.top = 4, .left = 10, .height = 8, .width = 30, .innerAttr = 0x1E,
                      .frameAttr = 0x1F, .frameStyle = kFrameDouble, .shadowStyle = kShadowMediumRight,
                      .effect = effect});
    // The double frame's corner shows that the window was really drawn, so the comparison after
    // the close means something.
    EXPECT_EQ(con->screen.At(4, 10).ch, 0xC9) << effect;
    CloseWindowWithEffect(*con);
    EXPECT_EQ(console_test::AllCells(*con), before) << effect;
  }
}

TEST(Frames, StylesAndSmallBoxes) {
  auto con = console_test::MakeConsole();
  // The dots show the gaps between the boxes and prove that the one-row box at column 16 drew
  // nothing.
  FillRect(*con, 1, 1, 25, 80, 7, '.');
  DrawBox(*con, 1, 1, 3, 4, 7, 7, 4);
  DrawBox(*con, 1, 6, 3, 4, 7, 7, 7);
  DrawBox(*con, 1, 11, 3, 4, 7, 7, 5);
  DrawBox(*con, 1, 16, 1, 4, 7, 7, 4);  // one row: nothing
  EXPECT_THAT(Glyphs(*con, 1, 1, 3, 19), ElementsAre("╔══╗.╔╠╠╗.╒══╕.....",
                                                     "║  ║.╖  ║.│  │.....",
                                                     "╚══╝.╚══╝.╘══╛....."));
}

TEST(Panels, DoublePanelWindowClampsToTheScreen) {
  struct Case {
    int rows, cols;
    Rect inner, outer;
  };
  for (const Case& c : {Case{25, 80, {2, 3, 24, 78}, {1, 1, 25, 80}},
                        Case{50, 132, {2, 3, 49, 130}, {1, 1, 50, 132}}}) {
    auto con = console_test::MakeConsole("", c.rows, c.cols);
    console_test::FillPattern(*con);
    const auto before = console_test::AllCells(*con);
    // The request asks for an inner window as large as the screen. It is cut by one row and two
    // columns on each side to leave room for the outer panel, giving rows 2 to 24 and columns 3 to
    // 78 at 80 x 25.
    OpenDoublePanelWindow(*con, 1, 1, c.rows, c.cols, c.rows, 0x17, kShadowNone, kEffectExplode);
    const WindowRec& w = con->windows.Top();
    EXPECT_EQ(w.FrameStyle, kFramePanelOuter);
    // The record holds a size, not a far corner, so the last row is computed: 2 + 23 - 1 = 24.
    EXPECT_EQ((Rect{w.Top, w.Left, w.Top + w.Height - 1, w.Left + w.Width - 1}), c.inner) << c.cols;
    EXPECT_EQ(con->screen.textWindow,
              (Rect{c.inner.top + 1, c.inner.left + 1, c.inner.bottom - 1, c.inner.right - 1}));
    EXPECT_EQ(con->screen.At(c.outer.top, c.outer.left).ch, 0xDA);
    EXPECT_EQ(con->screen.At(c.outer.bottom, c.outer.right).ch, 0xD9);
    EXPECT_EQ(con->screen.At(c.inner.top, c.inner.left).ch, 0xDA);
    EXPECT_EQ(con->screen.At(c.inner.bottom, c.inner.right).ch, 0xD9);
    // Raised outer panel: white top edge; sunken inner one: white bottom edge.
    EXPECT_EQ(AttrAt(*con, c.outer.top, c.outer.left + 5), 0x1F);
    // Both edge colours keep the background of 0x17: 0x1F is white on blue, 0x10 black on blue.
    EXPECT_EQ(AttrAt(*con, c.outer.bottom, c.outer.left + 5), 0x10);
    EXPECT_EQ(AttrAt(*con, c.inner.top, c.inner.left + 5), 0x10);
    EXPECT_EQ(AttrAt(*con, c.inner.bottom, c.inner.left + 5), 0x1F);
    CloseWindowWithEffect(*con);
    // The record describes the inner window only, yet closing must bring back the cells under the
    // outer panel as well.
    EXPECT_EQ(console_test::AllCells(*con), before) << c.cols;
  }
}

TEST(Panels, DoublePanelHeightRules) {
  auto con = console_test::MakeConsole();
  // The outer height is raised to inner + 2, then lowered to fit the screen,
  // and the inner height follows it.
  OpenDoublePanelWindow(*con, 20, 5, 10, 30, 3, 0x17, kShadowNone, kEffectNone);
  const WindowRec& w = con->windows.Top();
  EXPECT_EQ(w.Top, 20);
  EXPECT_EQ(w.Height, 5);  // outer 10 + 2 = 12 lowered to 7 (20 + 7 - 2 = 25), inner 7 - 2
  // The outer panel starts one row above and two columns left of the inner window, so its bottom
  // left corner is at row 19 + 7 - 1 = 25, column 5 - 2 = 3.
  EXPECT_EQ(con->screen.At(25, 3).ch, 0xC0);
}

TEST(Panels, NoticeIsASunkenPanelWithBlinkingText) {
  auto con = console_test::MakeConsole();
  ShowCentredNotice(*con, 0x1F, 0x1E, 0x1E, ".. Finding VESK path ");
  // top = 25 / 2 - 2 = 10, left = (80 - 21 + 1) / 2 = 30, width 25.
  EXPECT_THAT(Glyphs(*con, 10, 30, 12, 54),
              ElementsAre("┌───────────────────────┐", "│ .. Finding VESK path  │",
                          "└───────────────────────┘"));
  // This is the first text cell, after the frame and one space. 0x9E is the text attribute 0x1E
  // with the blink bit 0x80 set.
  EXPECT_EQ(AttrAt(*con, 11, 32), 0x9E);
  EXPECT_EQ(AttrAt(*con, 12, 31), 0x1F);  // sunken: the bottom edge is light
  EXPECT_EQ(AttrAt(*con, 11, 55), 8);     // shadow 12
  EXPECT_EQ(con->screen.textWindow, (Rect{11, 31, 11, 53}));
}

TEST(Panels, PanelWindowTakesStylesTwoToFourOnly) {
  for (int style : {2, 4, 5, 0}) {
    auto con = console_test::MakeConsole();
    OpenPanelWindow(*con, {.top = 5, .left = 10, .height = 4, .width = 8, .innerAttr = 0x30,
                           .frameAttr = 0x3F, .frameStyle = style}, kPanelRaised);
    // Styles 5 and 0 fall back to 3. Styles 2 and 3 share the corner 0xDA, so only the record
    // tells them apart.
    const int expected = style == 4 ? 4 : style == 2 ? 2 : 3;
    EXPECT_EQ(con->windows.Top().FrameStyle, expected) << style;
    EXPECT_EQ(con->screen.At(5, 10).ch, expected == 4 ? 0xC9 : 0xDA) << style;
    EXPECT_EQ(con->screen.textWindow, (Rect{6, 11, 7, 16}));
    EXPECT_EQ(AttrAt(*con, 5, 12), 0x3F);  // raised: light top edge
    EXPECT_EQ(AttrAt(*con, 8, 12), 0x30);  // frame black on the panel
  }
}

TEST(WindowStack, FramelessTitleAndClosingWithNothingOpen) {
  auto con = console_test::MakeConsole();
  CloseWindowWithEffect(*con);  // nothing open: nothing happens
  EXPECT_EQ(con->windows.WindowCount, 0);
  // No frame style is given, so the text area is the whole window, with nothing taken off for a
  // border.
  OpenWindow(*con, {.top = 3, .left = 11, .height = 4, .width = 10, .innerAttr = 0x1F, .frameAttr = 0x1F});
  EXPECT_EQ(con->screen.textWindow, (Rect{3, 11, 6, 20}));
  WindowTitle(*con, 0, kTitleLeft, 0x1E, "ab");
  WindowTitle(*con, kTitleBottomEdge, kTitleRight, 0x1E, "yz");
  // Without a frame the left title starts in the window's first column instead of two columns in.
  EXPECT_EQ(Glyphs(*con, 3, 11, 3, 12)[0], "ab");
  EXPECT_EQ(Glyphs(*con, 6, 18, 6, 20)[0], "yz ");  // left + width - 0 - 2 - 1 = 18
}
