// Choice words, sounds and the message key prompt.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/prompts.h"
#include "console/screen_write.h"
#include "console/sound.h"
#include "console_fixture.h"

using namespace console;
using console_test::Glyphs;
using ::testing::ElementsAre;

TEST(ChoiceWord, KindsAndValues) {
  struct Case {
    int kind, value;
    std::optional<std::string> word;
  };
  // Kind 1 picks its words with 2 and 3, where the other kinds here use 0 and 1. The words of kind
  // 7 keep their tildes, which are markup for the code that draws them. An unknown kind, negative
  // or too large, gives no word.
  for (const Case& c : {Case{1, 3, "YES"}, Case{1, 2, "NO"}, Case{0, 0, "OFF"}, Case{0, 1, "ON"},
                        Case{2, 1, "TRUE"}, Case{3, 0, "DOWN"}, Case{4, 1, "START"},
                        Case{5, 1, "RETRY"}, Case{6, 0, "STOP"}, Case{6, 1, "CONTINUE"},
                        Case{7, 0, "~L~eft"}, Case{7, 1, "~R~ight"}, Case{9, 1, std::nullopt},
                        Case{-1, 0, std::nullopt}}) {
    EXPECT_EQ(ChoiceWord(c.kind, c.value), c.word) << c.kind << "," << c.value;
  }
}

TEST(Sound, ToneBelowNineteenHertzLeavesTheGeneratorAlone) {
  auto con = console_test::MakeConsole();
  Tone(*con, 1000, 10);
  // The divisor is the timer clock, about 1.193 MHz, divided by the frequency with the fraction
  // cut off.
  EXPECT_EQ(con->speaker.toneDivisor, 1193u);
  // At 18 Hz the divisor would be about 66,000, more than a 16-bit timer register holds; 19 Hz
  // still fits. The old divisor therefore stays, but the delay is kept, which gives 10 + 100 = 110
  // ms below.
  Tone(*con, 18, 100);
  EXPECT_EQ(con->speaker.toneDivisor, 1193u);
  EXPECT_FALSE(con->speaker.speakerOn);
  EXPECT_EQ(con->speaker.delayedMs, 110);
  EXPECT_EQ(con->speaker.bells, 0);  // plain tones ring no bell
}

TEST(Sound, NamedSoundsRingOnceAndKeepTheirDuration) {
  struct Case {
    void (*sound)(Console&);
    long long ms;
    // A sound may play several tones, and only the last one leaves its divisor behind to be
    // checked.
    unsigned lastHz;
  };
  for (const Case& c : {Case{Click, 75, 800}, Case{Tick, 50, 660}, Case{Alert, 200, 400},
                        Case{Sweep, 0, 1150}, Case{Buzz, 200, 220}}) {
    auto con = console_test::MakeConsole();
    c.sound(*con);
    // One bell for each sound, however many tones it has.
    EXPECT_EQ(con->speaker.bells, 1);
    EXPECT_EQ(con->speaker.delayedMs, c.ms);
    EXPECT_EQ(con->speaker.toneDivisor, kTimerClockHz / c.lastHz);
    EXPECT_FALSE(con->speaker.speakerOn);
  }
  auto quiet = console_test::MakeConsole();
  // Switching sound off drops the delay too, so Alert takes 0 ms instead of 200.
  quiet->settings.soundOn = false;
  Alert(*quiet);
  EXPECT_EQ(quiet->speaker.bells, 0);
  EXPECT_EQ(quiet->speaker.delayedMs, 0);
}

TEST(MessageKey, ShowsAButtonReturnsTheKeyAndRestoresTheScreen) {
  auto con = console_test::MakeConsole("\x1b[B");
  console_test::FillPattern(*con);
  // Taken after the pattern fill, so that a cell the button covers and fails to put back shows up
  // as a difference.
  const auto before = console_test::AllCells(*con);
  GotoRC(*con, 3, 4);
  const std::string text(74, 'm');
  EXPECT_EQ(MessageKey(*con, 12, 3, 0x4E, text), key::kDown);
  EXPECT_EQ(console_test::AllCells(*con), before);
  EXPECT_EQ(con->screen.cursorRow, 3);
  EXPECT_EQ(con->screen.cursorCol, 4);
}

TEST(MessageKey, ButtonGeometryAndLeftShift) {
  auto con = console_test::MakeConsole();
  // The screen as it is when the key is read.
  std::vector<std::string> atKey;
  Attr textAttr = 0;
  // MessageKey removes its button before it returns, so the button can only be seen while a key is
  // being read. This source copies the screen at the moment it is asked for a byte, then hands
  // over one key.
  struct Watch : ByteSource {
    Console* con;
    std::vector<std::string>* atKey;
    Attr* textAttr;
    bool given = false;
    int Next(int) override {
      // After its single key the source reports the end of input.
      if (given) return kEnd;
      given = true;
      *atKey = Glyphs(*con, 12, 1, 14, 80);
      *textAttr = AttrAt(*con, 13, 7);
      return 'x';
    }
  };
  auto watch = std::make_unique<Watch>();
  watch->con = con.get();
  watch->atKey = &atKey;
  watch->textAttr = &textAttr;
  // The console takes over the source, so its pointers must be set before this move.
  con->keys = KeySource(std::move(watch), KeySource::Mode::Script, 0);
  // Row and column give the top left corner of the frame. The text starts one row down and two
  // columns to the right, at row 13, column 7, where the attribute is sampled.
  EXPECT_EQ(MessageKey(*con, 12, 5, 0x4E, "ERROR : out of memory"), 'x');
  ASSERT_EQ(atKey.size(), 3u);
  EXPECT_THAT(atKey[0], ::testing::StartsWith("    ┌───────────────────────┐ "));
  EXPECT_THAT(atKey[1], ::testing::StartsWith("    │ ERROR : out of memory │ "));
  // 0x4E with the blink bit 0x80 added is 0xCE.
  EXPECT_EQ(textAttr, 0xCE);  // the plain attribute blinks

  // Moved left until column + length is at most 76: 74 characters go from 3 to 2.
  watch = std::make_unique<Watch>();
  // A new source is needed, as the first was moved away and has given its key.
  watch->con = con.get();
  watch->atKey = &atKey;
  watch->textAttr = &textAttr;
  con->keys = KeySource(std::move(watch), KeySource::Mode::Script, 0);
  MessageKey(*con, 12, 3, 0x4E, std::string(74, 'm'));
  // 3 + 74 is 77, one over the limit, so the frame moves to column 2. It is four columns wider
  // than the text and ends in column 79.
  EXPECT_THAT(atKey[1], ::testing::StartsWith(" │ mmm"));
}
