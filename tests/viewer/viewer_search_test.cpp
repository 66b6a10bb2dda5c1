// The viewer's forward search: with and without case, repeating, the
// remembered answer, not-found messages, and the hex form as the searched text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "console/byte_source.h"
#include "viewer_fixture.h"

using namespace viewer_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

const std::string kLines =
    "top begin\r\nnothing\r\nthe BEGIN here\r\nBegin again\r\nbegin lower\r\nhex A\r\n";

struct SearchCase {
  const char* name;
  std::string keys;             // ends with "X", which ends the call
  // An entry is -1 when row 25 shows no "Line : ", as under a message. Keys typed into the dialog
  // add no entry, so "Fbegin\r" accounts for one.
  std::vector<int> linesAtKeys; // the first line at each key the viewer reads
  int notFoundAt;               // index of the key read under the message, or -1
  std::string message;
};

TEST_F(ViewerTest, SearchCases) {
  const std::string notFound = " Not Found.  Press any key";
  const std::vector<SearchCase> cases = {
      {"F ignores case, N repeats", "Fbegin\rNNNkX", {1, 3, 4, 5, -1, 5}, 4,
       "\"BEGIN\"" + notFound},
      {"C keeps case", "Cbegin\rNkX", {1, 5, -1, 5}, 2, "\"begin\"" + notFound},
      {"N before any search", "NX", {1, 1}, -1, ""},
      {"the top line is not searched", "FtoP\rkX", {1, -1, 1}, 1, "\"TOP\"" + notFound},
      {"Esc in the dialog leaves no search", "F\x1bNX", {1, 1, 1}, -1, ""},
      {"the answer is remembered", "FBegin\rF\rX", {1, 3, 4}, -1, ""},
      {"hex mode searches the hex form", "HF41\rX", {1, 1, 6}, -1, ""},
  };
  for (const SearchCase& c : cases) {
    // One fixture serves the whole loop and its key reader only appends, so entries of the
    // previous case would otherwise shift every index.
    screens.clear();
    Show(kLines, c.keys);
    EXPECT_EQ(view->HandleKeys(), 'X') << c.name;
    EXPECT_THAT(LinesAtKeys(), ElementsAreArray(c.linesAtKeys)) << c.name;
    if (c.notFoundAt >= 0) {
      // Index 24 is row 25; "> " and 78 padded characters fill its 80 columns.
      EXPECT_EQ(screens[size_t(c.notFoundAt)][24], "> " + Row(c.message, 78)) << c.name;
    }
  }
}

TEST_F(ViewerTest, FoundLineBecomesTheTopRow) {
  Show(kLines, "Fbegin\rX");
  view->HandleKeys();
  EXPECT_THAT(Rows(2, 6), ElementsAre(Row("the BEGIN here"), Row("Begin again"), Row("begin lower"),
                                      Row("hex A"), Row("")));
  EXPECT_EQ(view->searchText, "BEGIN");
  EXPECT_FALSE(view->caseSensitive);
}

std::string Dashes(int count) { return console_test::Repeat("─", count); }

// Key bytes that let the test look at the screen before byte `at` is read.
class WatchedBytes : public console::ByteSource {
 public:
  WatchedBytes(std::string text, size_t at, std::function<void()> look)
      : text_(std::move(text)), at_(at), look_(std::move(look)) {}
  // The look happens before byte `at_` is handed out, when the effects of the earlier bytes are
  // already on the screen.
  int Next(int) override {
    if (next_ == at_) look_();
    return next_ < text_.size() ? uint8_t(text_[next_++]) : kEnd;
  }

 private:
  std::string text_;
  size_t next_ = 0, at_;
  std::function<void()> look_;
};

TEST_F(ViewerTest, SearchDialogAsksForTheValue) {
  EnterScratch();
  testing_support::WriteFileBytes(scratch_ / "notes.txt", kLines);
  std::vector<std::string> dialog;
  // Byte 3 is the Esc, after F, a and b, so the rows are copied while the dialog still shows "ab".
  auto bytes = std::make_unique<WatchedBytes>("Fab\x1bX", 3, [&] { dialog = Rows(13, 16); });
  ASSERT_TRUE(Start("notes.txt", "", console::KeySource(std::move(bytes), console::KeySource::Mode::Script, 0)));
  EXPECT_EQ(view->HandleKeys(), 'X');
  // The box is 65 columns wide, 25 + 13 + 25 between two corners; with margins of 8 and 7 each row
  // makes 80.
  const std::string margin(8, ' '), after(7, ' ');
  EXPECT_THAT(dialog, ElementsAre(Row(""),
                                  margin + "┌" + Dashes(25) + " ENTER VALUE " + Dashes(25) + "┐" + after,
                                  margin + "│ " + Row("Search for: ab", 62) + "│" + after,
                                  margin + "└" + Dashes(63) + "┘" + after));
  EXPECT_EQ(view->searchText, "") << "Esc gives an empty answer";
}

}  // namespace
