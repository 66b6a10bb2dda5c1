// The ANSI play on the screen model: started by escape sequences near the
// top of the file or by T, the speed keys, Esc, "@WAIT@", and the view put back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/byte_source.h"
#include "viewer_fixture.h"

using namespace viewer_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

TEST_F(ViewerTest, EscapeSequenceInLine3StartsWithThePlay) {
  Show("one\r\ntwo\r\n\x1b[1;31mRED\x1b[0m three\r\n", "kX");
  EXPECT_EQ(view->HandleKeys(), 'X');
  ASSERT_EQ(screens.size(), 2u);
  // At the key that ends the play: the sequences interpreted in the text area.
  EXPECT_THAT(std::vector<std::string>(screens[0].begin() + 1, screens[0].begin() + 5),
              ElementsAre(Row("one"), Row("two"), Row("RED three"), Row("")));
  EXPECT_EQ(screens[0][24], Row(" ... Any key Continues .."));
  // Then the normal view shows the escape bytes as glyphs.
  EXPECT_THAT(Rows(2, 4), ElementsAre(Row("one"), Row("two"), "←[1;31mRED←[0m three" + std::string(60, ' ')));
}

TEST_F(ViewerTest, PlayColoursComeFromTheSequences) {
  Show("\x1b[1;31mRED\x1b[0m gray\r\n", "kX");
  // Looked at before the key that ends the play.
  std::vector<std::string> attrs;
  view->SetKeyReader([&] {
    attrs = console_test::Attrs(*con, 2, 1, 2, 9, {{0x0C, 'r'}, {0x07, 'g'}, {15, 'w'}});
    return console::ReadKey(*con);
  });
  view->PlayAnsi();
  EXPECT_THAT(attrs, ElementsAre("rrrgggggw"));
}

TEST_F(ViewerTest, NoPlayWhenTheFirst20LinesHaveNoSequence) {
  Show(NumberedLines(20) + "\x1b[2J\r\n", "X");
  view->HandleKeys();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_NE(screens[0][24].find("Line : 1"), std::string::npos) << screens[0][24];
  EXPECT_EQ(screens[0][1], Row("line 1"));
}

TEST_F(ViewerTest, SpeedKeysDuringThePlay) {
  struct SpeedCase {
    std::string keys;
    int delayMs;
    long long waitedMs;
  };
  // Typed keys: the poll after each of the two lines sees one of them.
  for (const SpeedCase& c : std::vector<SpeedCase>{{"++", 0, 0}, {"--", 150, 250}, {"=-", 50, 50}}) {
    Show("\x1b[0ma\r\nb\r\n", c.keys + "kX", true);
    EXPECT_EQ(view->HandleKeys(), 'X') << c.keys;
    EXPECT_EQ(view->ansiDelayMs, c.delayMs) << c.keys;
    EXPECT_EQ(con->speaker.delayedMs, c.waitedMs) << c.keys;
  }
}

TEST_F(ViewerTest, EscStopsThePlay) {
  Show("\x1b[0mone\r\ntwo\r\nthree\r\n", "\x1b\rX", true);
  EXPECT_EQ(view->HandleKeys(), 'X');
  // Keys read: the Esc after line 1, the key that ends the play, X.
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(screens[1].begin() + 1, screens[1].begin() + 4),
              ElementsAre(Row("one"), Row(""), Row("")));
  EXPECT_EQ(screens[1][24], Row(" ... Any key Continues .."));
}

// Keys typed in stages: a poll sees only the stage typed so far; a wait for
// a key, once that stage is used up, has the next one typed.
class StagedBytes : public console::ByteSource {
 public:
  explicit StagedBytes(std::vector<std::string> stages) : stages_(std::move(stages)) {}
  int Next(int milliseconds) override {
    if (stage_ < stages_.size() && next_ == stages_[stage_].size() && milliseconds != 0) {
      ++stage_;
      next_ = 0;
    }
    if (stage_ >= stages_.size()) return kEnd;
    if (next_ == stages_[stage_].size()) return kTimeout;
    return uint8_t(stages_[stage_][next_++]);
  }

 private:
  std::vector<std::string> stages_;
  size_t stage_ = 0, next_ = 0;
};

TEST_F(ViewerTest, OtherKeysPauseThePlayUntilTheNextKey) {
  EnterScratch();
  testing_support::WriteFileBytes(scratch_ / "notes.txt", "\x1b[0mone\r\ntwo\r\nthree\r\n");
  auto bytes = std::make_unique<StagedBytes>(std::vector<std::string>{"p", "q", "k", "X"});
  ASSERT_TRUE(Start("notes.txt", "", console::KeySource(std::move(bytes), console::KeySource::Mode::Terminal, 0)));
  EXPECT_EQ(view->HandleKeys(), 'X');
  // Keys read: "p" after line 1, "q" while paused, "k" at the end, "X".
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_THAT(std::vector<std::string>(screens[1].begin() + 1, screens[1].begin() + 4),
              ElementsAre(Row("one"), Row(""), Row("")));
  EXPECT_THAT(std::vector<std::string>(screens[2].begin() + 1, screens[2].begin() + 4),
              ElementsAre(Row("one"), Row("two"), Row("three")));
  EXPECT_EQ(view->ansiDelayMs, 50);
}

TEST_F(ViewerTest, WaitMarkStopsUntilAKey) {
  Show("\x1b[0mone\r\n@Wait@ two\r\nthree\r\n", "abX");
  view->HandleKeys();
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(screens[0].begin() + 1, screens[0].begin() + 4),
              ElementsAre(Row("one"), Row(".. any key continues .."), Row("")));
  EXPECT_THAT(std::vector<std::string>(screens[1].begin() + 1, screens[1].begin() + 6),
              ElementsAre(Row("one"), Row(".. any key continues .."), Row("@Wait@ two"), Row("three"),
                          Row("")));
}

TEST_F(ViewerTest, TPlaysAndPutsTheViewBack) {
  Show(NumberedLines(40), std::string("\x1b[6~") + "TkX");
  const console::Rect window = con->screen.textWindow;
  view->HandleKeys();
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_NE(screens[2][24].find("Any key Continues"), std::string::npos);
  EXPECT_THAT(std::vector<std::string>(screens[2].begin() + 1, screens[2].begin() + 3),
              ElementsAre(Row("line 19"), Row("line 20")))
      << "the play scrolls inside the text area";
  EXPECT_THAT(screens[3], ElementsAreArray(screens[0])) << "then as Home";
  EXPECT_TRUE(view->ansiFlag);
  EXPECT_EQ(con->screen.textWindow, window);
}

}  // namespace
