// The error box: its picture for a missing file, the geometry example,
// Retry against Abort, and a division by zero raised as run-time error 200.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <csignal>

#include "console/window_stack.h"
#include "errors/checked_files.h"
#include "errors/error_box.h"
#include "errors/error_context.h"
#include "errors/run_time_errors.h"
#include "host/exit_chain.h"
#include "host/stop_signals.h"
#include "screen_at_keys.h"
#include "test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;
using screen_test::GlyphRow;

// Columns count from 1: 11 to 67 inclusive is 57 columns, of which the two frame edges leave 55
// inside, columns 12 to 66.
constexpr int kBoxLeft = 11, kBoxRight = 67;  // a box of width 57

// Repeats a whole string, since a box glyph takes several bytes in UTF-8 and the char-filling
// std::string constructor cannot repeat it.
std::string Repeat(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

// A row inside the box: the frame edges around `inside`, which starts at
// column 12 and is padded to the 55 inner columns (`glyphs` of them used).
std::string Inside(const std::string& inside, int glyphs) {
  // The padding is counted in glyphs, not bytes. `glyphs` must not exceed 55, or the subtraction
  // goes negative and the cast turns it into a huge length.
  return "│" + inside + std::string(size_t(55 - glyphs), ' ') + "│";
}
// Takes the byte count as the glyph count, which holds for ASCII text only; rows with block glyphs
// must pass their count themselves.
std::string Inside(const std::string& inside) { return Inside(inside, int(inside.size())); }

// The box's rows 10..20 at the first key of a child that must end with exit code 0.
std::vector<std::string> BoxRowsThenExitZero(const std::string& keys,
                                             const std::function<void()>& body) {
  // The rectangle is top, left, bottom, right, so 11 rows come back. The error unit gets the
  // child's console before `body` runs, because the box is drawn there.
  return screen_test::RowsAtFirstKeyOfChild({10, kBoxLeft, 20, kBoxRight}, keys, 0,
                                            [&](console::Console& con) {
                                              errors::InstallErrorUnit(con);
                                              body();
                                            });
}

// Its 30 characters are fewer than the 32 of the longest source used with it, so the source line
// sets the box's width.
const std::string kAdvice = "Print Screen And Notify BRANOK";

TEST(ErrorBox, MissingFileShowsTheDiskErrorBoxAndAnyKeyEndsTheProgram) {
  testing_support::ScratchDir dir;
  // The directory exists and only the file in it is missing, which gives status 2.
  std::filesystem::create_directory(dir / "VESKDIR");
  dir.Enter();
  // 32 characters of source, 30 of advice, 15 of description: width 57, left 11.
  const auto rows = BoxRowsThenExitZero("x", [] {
    errors::SetAdviceText(kAdvice);
    errors::UntypedFile file;
    errors::CheckedOpenUntyped("VESKDIR\\CRT.VSK", file, 1);
  });
  const std::string blanks18(18, ' ');
  // The width follows from the source line: 22 columns of label, 32 of source and 1 blank make 55,
  // and the edges make 57. The 12-column title leaves 43 dashes, the odd one going to the left.
  // The path is shown with a forward slash although it was given with a backslash.
  EXPECT_THAT(
      rows,
      ElementsAre("┌" + Repeat("─", 22) + " Disk Error " + Repeat("─", 21) + "┐",
                  Inside(""),
                  Inside(" Error Source      :  OpenUntypefile - VESKDIR/CRT.VSK"),
                  Inside(" Error Code        :  2 - $0002"),
                  Inside(" Error Description :  File not found "),
                  Inside(""),
                  Inside(" Action To Take    :  " + kAdvice),
                  Inside(""),
                  Inside(blanks18 + "Any Key Continues▀", 36),
                  Inside(blanks18 + " " + Repeat("▄", 17), 36),
                  "└" + Repeat("─", 55) + "┘"));
}

// Retry is allowed here, so the box returns and its picture can be checked in this process, from
// the screen saved when the key was read.
TEST(ErrorBox, LabelsValuesAndTitleColours) {
  auto keyed = screen_test::MakeKeyedConsole("r");
  errors::InstallErrorUnit(*keyed.con);
  errors::SetErrorContext("OpenUntypefile - C:\\VESK\\CRT.VSK", kAdvice, true);
  // No file call fails in this test, so the status the box reports is set by hand.
  errors::ErrorUnit().lastStatus = 2;
  errors::ShowErrorBox(errors::TheErrorContext());
  ASSERT_FALSE(keyed.seen->empty());
  const console::Screen& shown = keyed.seen->front();
  const std::map<console::Attr, char> legend{{0xB8, 'b'}, {0xB6, 'l'}, {0x7E, 't'}};
  // The corner and 22 dashes give 23 frame cells, the title 12, and 21 dashes with the other
  // corner 22: 57 in all.
  EXPECT_EQ(screen_test::AttrRow(shown, 10, 11, 67, legend),
            std::string(23, 'b') + std::string(12, 't') + std::string(22, 'b'));
  // The edge and the first blank have the frame's colour. The label's colour covers 20 cells, the
  // colon and one blank included; the remaining 35 are a blank, 32 of source, a blank and the
  // edge.
  EXPECT_EQ(screen_test::AttrRow(shown, 12, 11, 67, legend),
            "bb" + std::string(20, 'l') + std::string(35, 'b'));
  EXPECT_EQ(GlyphRow(shown, 12, 34, 65), "OpenUntypefile - C:\\VESK\\CRT.VSK");
  EXPECT_EQ(GlyphRow(shown, 18, 30, 44), "Retry▀    Abort");
  EXPECT_EQ(keyed.con->speaker.delayedMs, 3 * (100 + 100 + 100));
}

// Any of these keys counts as Retry, not just the letter R; Enter does too.
TEST(ErrorBox, RetryReturnsAndRestoresTheScreen) {
  for (const char* key : {"r", "x", "\r"}) {
    SCOPED_TRACE(key);
    auto keyed = screen_test::MakeKeyedConsole(key);
    errors::InstallErrorUnit(*keyed.con);
    // A copy, taken before the box is drawn, to compare with the screen after it has gone.
    const console::Screen before = keyed.con->screen;
    const uint16_t cursor = keyed.con->screen.cursorShape;
    errors::SetErrorContext("Somewhere", "", true);
    errors::ErrorUnit().lastStatus = 5;
    errors::ShowErrorBox(errors::TheErrorContext());
    EXPECT_EQ(keyed.seen->size(), 1u);  // one key read
    // Retry also clears the status, so the same error is not reported a second time.
    EXPECT_EQ(errors::ErrorUnit().lastStatus, 0);
    EXPECT_EQ(keyed.con->windows.WindowCount, 0);
    EXPECT_EQ(keyed.con->screen.cursorShape, cursor);
    // The cursor is hidden while the box waits for its key; the line above checks that its shape
    // comes back afterwards.
    EXPECT_NE(keyed.seen->front().cursorShape & console::kHiddenCursorBit, 0);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(GlyphRow(keyed.con->screen, r, 1, 80), GlyphRow(before, r, 1, 80));
    // Without advice the box is 9 rows high and the buttons stand on row 16.
    EXPECT_EQ(GlyphRow(keyed.seen->front(), 16, 30, 44), "Retry▀    Abort");
    // Row 18 is the bottom edge here; with advice the box runs on to row 20.
    EXPECT_EQ(GlyphRow(keyed.seen->front(), 18, 30, 31), "──");
  }
}

TEST(ErrorBox, AbortEndsTheProgramWithExitCodeZero) {
  for (const char* key : {"a", "A"}) {
    SCOPED_TRACE(key);
    // The statement runs in a child process. Code 3 is reached only if the box returns, so a key
    // wrongly taken as Retry fails the test.
    EXPECT_EXIT(
        {
          auto keyed = screen_test::MakeKeyedConsole(key);
          errors::InstallErrorUnit(*keyed.con);
          errors::SetErrorContext("Somewhere", "", true);
          errors::ErrorUnit().lastStatus = 5;
          errors::ShowErrorBox(errors::TheErrorContext());
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// Status 0 means there is nothing to show. The console holds no keys, and an empty `seen` proves
// that none was asked for.
TEST(ErrorBox, NoErrorShowsNoBox) {
  auto keyed = screen_test::MakeKeyedConsole("");
  errors::InstallErrorUnit(*keyed.con);
  errors::SetErrorContext("Somewhere", kAdvice, false);
  errors::ErrorUnit().lastStatus = 0;
  errors::ShowErrorBox(errors::TheErrorContext());
  EXPECT_TRUE(keyed.seen->empty());
  EXPECT_EQ(keyed.con->windows.WindowCount, 0);
}

// Once the error unit's exit procedure has run (or before a console was
// given) a box cannot be drawn: its texts go to standard error as an Abort.
TEST(ErrorBox, WithoutAConsoleTheTextsArePrintedAndTheProgramEnds) {
  // Retry is allowed in the context, yet the program still ends with code 0, as nobody can be
  // asked. The expected text is a regular expression, so the dollar sign is escaped.
  EXPECT_EXIT(
      {
        errors::SetErrorConsole(nullptr);
        errors::SetErrorContext("Closefile - X.VSK", "Call", true);
        errors::ErrorUnit().lastStatus = 6;
        errors::ShowErrorBox(errors::TheErrorContext());
        std::exit(3);
      },
      ::testing::ExitedWithCode(0),
      " Disk Error \nError Source      : Closefile - X.VSK\nError Code        : 6 - \\$0006\n"
      "Error Description : Invalid file handle \nAction To Take    : Call\n");
}

TEST(ErrorBox, SourceLongerThanTheScreenStaysInsideTheFrame) {
  auto keyed = screen_test::MakeKeyedConsole("r");
  errors::InstallErrorUnit(*keyed.con);
  errors::SetErrorContext(std::string(79, 'S'), kAdvice, true);
  errors::ErrorUnit().lastStatus = 2;
  errors::ShowErrorBox(errors::TheErrorContext());
  const console::Screen& shown = keyed.seen->front();
  EXPECT_EQ(GlyphRow(shown, 10, 1, 1), "┌");
  // The edge, 22 columns of label and the closing edge leave 56 of the 80 columns, so 56 of the 79
  // characters are shown.
  EXPECT_EQ(GlyphRow(shown, 12, 1, 80), "│ Error Source      :  " + std::string(56, 'S') + "│");
}

TEST(RunTimeError, DivisionByZeroShowsErrorTwoHundredAndEnds) {
  const auto rows = BoxRowsThenExitZero("x", [] {
    errors::SetErrorContext("", kAdvice, false);
    // Volatile keeps the compiler from treating the divisor as a known zero.
    volatile int divisor = 0;
    (void)errors::CheckedDivide(7, int(divisor));
  });
  // Stops here if the picture is incomplete, since the checks below index up to row 8.
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_THAT(rows[0], ::testing::HasSubstr(" Catastrophic Error "));
  // With an empty source the box shows an address as two groups of four hex digits. Its value is
  // not fixed, so only its form is checked.
  EXPECT_THAT(rows[2], MatchesRegex(".* Error Source      :  [0-9A-F]{4}:[0-9A-F]{4} +.*"));
  EXPECT_THAT(rows[3], ::testing::HasSubstr(" Error Code        :  200 - $00C8 "));
  EXPECT_THAT(rows[4], ::testing::HasSubstr(" Error Description :  Division by zero  "));
  EXPECT_THAT(rows[8], ::testing::HasSubstr("Any Key Continues"));
}

TEST(RunTimeError, RetrySkipsTheDivisionAndGivesZero) {
  auto keyed = screen_test::MakeKeyedConsole("rr");
  errors::InstallErrorUnit(*keyed.con);
  errors::SetErrorContext("", kAdvice, true);
  EXPECT_EQ(errors::CheckedDivide(7, 0), 0);
  // The quotient 2147483648 does not fit an int, so this overflow raises a box just as a zero
  // divisor does.
  EXPECT_EQ(errors::CheckedDivide(INT_MIN, -1), 0);
  EXPECT_EQ(keyed.seen->size(), 2u);  // two boxes, one key each
  // The quotient is cut towards zero: -3.5 gives -3.
  EXPECT_EQ(errors::CheckedDivide(-7, 2), -3);
  // Both operands stay unsigned; read as a signed 16-bit number, 65535 would be -1 and the result
  // 0.
  EXPECT_EQ(errors::CheckedDivide(uint16_t(65535), uint16_t(2)), 32767);
  // The captured error is dealt with: a later box for no error shows nothing.
  errors::ErrorUnit().lastStatus = 0;
  errors::ShowErrorBox(errors::TheErrorContext());
  EXPECT_EQ(keyed.seen->size(), 2u);
}

}  // namespace

namespace {

// A fault the checked division did not catch: the box's texts as plain
// lines on standard error, then the end the signal gives.
TEST(FatalSignalReport, APlainReportThenTheSignalsEnd) {
  struct Case {
    int signal;
    const char* report;
  };
  // Neither report has an Error Source line. The hex codes are the same numbers again: 200 is 12 *
  // 16 + 8, or C8, and 204 is CC.
  const Case cases[] = {
      {SIGFPE,
       " Catastrophic Error \nError Code        : 200 - \\$00C8\n"
       "Error Description : Division by zero \nAction To Take    : Print Screen And Notify BRANOK\n"},
      {SIGSEGV,
       " Memory Error \nError Code        : 204 - \\$00CC\n"
       "Error Description : Invalid pointer operation \nAction To Take    : Print Screen And Notify BRANOK\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    // The child must die by the signal itself and not by an exit code, so the report has to be
    // written before the signal takes its normal effect.
    EXPECT_EXIT(
        {
          auto keyed = screen_test::MakeKeyedConsole("");
          host::InstallSignalPath();
          errors::InstallErrorUnit(*keyed.con);
          errors::SetAdviceText("Print Screen And Notify BRANOK");
          raise(c.signal);
        },
        ::testing::KilledBySignal(c.signal), c.report);
  }
}

}  // namespace
