// Frame output to a terminal: a first frame draws everything, later frames
// only the cells that changed; colours, blink, monochrome and the cursor.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/cp437_unicode.h"
#include "console/terminal/terminal_writer.h"

using namespace console;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(TerminalWriter, FirstFrameDrawsAllLaterFramesOnlyChanges) {
  Screen screen(3, 4);
  TerminalWriter writer(true);
  screen.Put(1, 1, Cell{0xDA, 0x1F});
  std::string first = writer.Frame(screen, 3, 4);
  EXPECT_THAT(first, HasSubstr("\x1b[2J"));
  // Character 0xDA is the corner glyph, and 0x1F is bright white (97) on blue (44).
  EXPECT_THAT(first, HasSubstr("\x1b[1;1H\x1b[0;97;44m┌"));
  EXPECT_EQ(writer.Frame(screen, 3, 4), "");  // nothing changed, cursor already shown

  screen.Put(2, 3, Cell{'x', 0x1F});
  std::string second = writer.Frame(screen, 3, 4);
  // The whole string is compared, so no other cell may be sent. The cursor is hidden while the
  // output moves about, then put back at its own place and shown.
  EXPECT_EQ(second, "\x1b[?25l\x1b[2;3H\x1b[0;97;44mx\x1b[1;1H\x1b[?25h");

  // This makes the writer forget what the terminal shows, so an unchanged screen is drawn in full
  // again.
  writer.Invalidate();
  EXPECT_THAT(writer.Frame(screen, 3, 4), HasSubstr("\x1b[2J"));
}

TEST(TerminalWriter, ColoursBlinkAndMonochrome) {
  TerminalWriter colour(true), mono(false);
  struct Case {
    Attr attr;
    std::string colour, mono;
  };
  // Screen attributes count blue as 1 and red as 4, terminal colours the other way round, so
  // background 1 becomes 44 and background 4 becomes 41. A bright foreground uses the codes from
  // 90. Without colour, only background 7 is shown as reverse; bright becomes bold, but foreground
  // 8 becomes dim.
  for (const Case& c : {Case{0x07, "\x1b[0;37;40m", "\x1b[0m"},
                        Case{0x0F, "\x1b[0;97;40m", "\x1b[0;1m"},
                        Case{0x70, "\x1b[0;30;47m", "\x1b[0;7m"},
                        Case{0x1E, "\x1b[0;93;44m", "\x1b[0;1m"},
                        Case{0x1F, "\x1b[0;97;44m", "\x1b[0;1m"},  // a window: not the field's reverse
                        Case{0x17, "\x1b[0;37;44m", "\x1b[0m"},
                        Case{0x71, "\x1b[0;34;47m", "\x1b[0;7m"},
                        Case{0x08, "\x1b[0;90;40m", "\x1b[0;2m"},  // the shadow: dim, never bold
                        Case{0x78, "\x1b[0;90;47m", "\x1b[0;2;7m"},
                        Case{0xCE, "\x1b[0;93;41;5m", "\x1b[0;1;5m"}}) {
    EXPECT_EQ(colour.AttributeSequence(c.attr), c.colour) << int(c.attr);
    EXPECT_EQ(mono.AttributeSequence(c.attr), c.mono) << int(c.attr);
  }
}

TEST(TerminalWriter, ClipsToTheTerminalAndFollowsTheCursor) {
  Screen screen(25, 80);
  TerminalWriter writer(true);
  // The far corner lies outside a terminal of 12 x 40, while "a" and the cursor lie inside it.
  screen.Put(25, 80, Cell{'z', 7});
  screen.Put(10, 10, Cell{'a', 7});
  screen.cursorRow = 10;
  screen.cursorCol = 11;
  std::string small = writer.Frame(screen, 12, 40);
  EXPECT_THAT(small, HasSubstr("a"));
  EXPECT_THAT(small, Not(HasSubstr("z")));
  EXPECT_THAT(small, HasSubstr("\x1b[10;11H\x1b[?25h"));

  screen.cursorShape |= kHiddenCursorBit;
  // Hiding the cursor changes no cell, so only that one sequence is sent.
  EXPECT_EQ(writer.Frame(screen, 12, 40), "\x1b[?25l");
  std::string larger = writer.Frame(screen, 30, 100);  // a resize redraws all
  EXPECT_THAT(larger, HasSubstr("\x1b[2J"));
  EXPECT_THAT(larger, HasSubstr("z"));
}

TEST(TerminalWriter, SmallTerminalGetsTheNoticeLargerOneTheNormalAttributeBeyond) {
  Screen screen(25, 80);
  screen.normalAttr = 0x1E;
  TerminalWriter writer(true);
  // The arguments are rows, then columns, but the text names the columns first.
  std::string notice = writer.SizeNotice(screen, 20, 60);
  EXPECT_THAT(notice, HasSubstr("\x1b[2J"));
  EXPECT_THAT(notice, HasSubstr("terminal is 60 x 20; needs at least 80 x 25"));
  EXPECT_EQ(writer.SizeNotice(screen, 20, 60), "");  // shown once per size
  // One row and one column too few still count as too small.
  EXPECT_THAT(writer.SizeNotice(screen, 24, 79), HasSubstr("terminal is 79 x 24;"));

  // The notice has overwritten the terminal, so the next frame cannot send just the changes and
  // clears first.
  EXPECT_THAT(writer.Frame(screen, 25, 80), HasSubstr("\x1b[2J"));  // the whole model again
  // The terminal is ten columns and two rows larger than the screen. Columns 81 to 90 are filled
  // beside each row and rows 26 and 27 across their full width, in the normal attribute.
  std::string larger = writer.Frame(screen, 27, 90);
  const std::string normal = writer.AttributeSequence(0x1E);
  EXPECT_THAT(larger, HasSubstr(normal + "\x1b[1;81H" + std::string(10, ' ') + "\x1b[2;81H"));
  EXPECT_THAT(larger, HasSubstr("\x1b[27;1H" + std::string(90, ' ')));
}

TEST(Cp437, GlyphsAndLineText) {
  EXPECT_EQ(Cp437Glyph(0xC9), "╔");
  EXPECT_EQ(Cp437Glyph(0x01), "☺");
  EXPECT_EQ(Cp437Glyph(0x00), " ");
  EXPECT_EQ(Cp437Glyph(0xE1), "ß");
  // Line ends, bell, backspace and tab keep their effect as control characters, but Esc becomes
  // its arrow glyph and so cannot start a terminal sequence.
  EXPECT_EQ(Cp437ToUtf8("a\x81\r\n\a\b\t\x1b"), "aü\r\n\a\b\t←");
  // Every character above 127 maps back to itself.
  for (int ch = 0x80; ch <= 0xFF; ++ch) {
    std::string glyph(Cp437Glyph(uint8_t(ch)));
    uint32_t point = 0;
    // Glyphs above 127 take two or three bytes in UTF-8, and the length picks the masks: "ü" is C3
    // BC, which gives 3 x 64 + 0x3C = 0xFC.
    if (glyph.size() == 2) point = (uint8_t(glyph[0]) & 0x1F) << 6 | (uint8_t(glyph[1]) & 0x3F);
    else point = (uint8_t(glyph[0]) & 0x0F) << 12 | (uint8_t(glyph[1]) & 0x3F) << 6 | (uint8_t(glyph[2]) & 0x3F);
    // The way back only works if no two of these characters share a glyph.
    EXPECT_EQ(Cp437FromCodePoint(point), std::optional<uint8_t>(uint8_t(ch))) << ch;
  }
}
