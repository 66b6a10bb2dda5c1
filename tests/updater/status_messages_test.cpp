// The updater's fatal stops (message, key, exit code 1 after the exit
// procedures) and where the message box stands.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include "host/exit_chain.h"
#include "screen_at_keys.h"
#include "updater/status_messages.h"

namespace {

using screen_test::GlyphRow;

// The message row (13 on 25 rows) at the key, for a stop that must end with
// exit code 1 after running the exit procedures (which say so on stderr).
std::string MessageRowOfStop(status::Code code) {
  const auto rows = screen_test::RowsAtFirstKeyOfChild({13, 1, 13, 80}, "x", 1,
                                                       [code](console::Console& con) {
                                                         PacketEngine engine;
                                                         updater::StopOnStatus(con, engine, code);
                                                       });
  // A child that never reached a key gives no rows. Returning an empty text makes the match fail
  // cleanly, where front() on an empty vector would be undefined.
  return rows.empty() ? "" : rows.front();
}

TEST(StopOnStatus, EachKindOfStatusStopsWithItsMessage) {
  struct Case {
    status::Code code;
    const char* message;
  };
  // Codes 19906 and 2 show the general form, a fixed opening followed by the StatusText of the
  // code. The other three have a wording that replaces it whole, and 19965 and 9964 share one.
  const Case cases[] = {
      {19906, "ERROR : VESK file. No files in VESK file"},
      {10008, "ERROR : out of memory"},
      {19965, "ERROR : BAD VESK file format"},
      {9964, "ERROR : BAD VESK file format"},
      {2, "ERROR : VESK file. File not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The added space checks that the message ends there, so a longer text that merely begins the
    // same way does not pass.
    EXPECT_THAT(MessageRowOfStop(c.code), ::testing::HasSubstr(std::string(c.message) + " "));
  }
}

TEST(StopOnStatus, ZeroReturnsAndTheEndRunsTheExitProcedures) {
  auto keyed = screen_test::MakeKeyedConsole("");
  PacketEngine engine;
  // 10000 counts as no error just as 0 does: the call returns, and no key is waited for.
  updater::StopOnStatus(*keyed.con, engine, 10000);
  EXPECT_TRUE(keyed.seen->empty());
  // The block runs in a child process, so the exit procedure added there does not join this
  // program's own chain, and the exit ends the child alone.
  EXPECT_EXIT(
      {
        auto child = screen_test::MakeKeyedConsole("x");
        host::AddExitProcedure([] { (void)!write(2, "exit procedure ran\n", 19); });
        updater::StopOnStatus(*child.con, engine, 2);
      },
      ::testing::ExitedWithCode(1), "exit procedure ran");
}

TEST(ShowMessageAndStop, TheMessageMovesLeftToEndByColumnSeventySix) {
  struct Case {
    int length;
    int col;  // of the message panel's left edge
  };
  // The panel is four columns wider than its text, a border and a blank on each side. With 70
  // letters it covers columns 5 to 78, with 20 letters 30 to 53, and with 74 it moves left to
  // column 2.
  for (const Case c : {Case{70, 5}, Case{74, 2}, Case{20, 30}}) {
    SCOPED_TRACE(c.length);
    auto keyed = screen_test::MakeKeyedConsole("x");
    PacketEngine engine;
    // Set to an error first, so that the check for 0 below proves the call cleared it.
    engine.PacketStatus = 19906;
    const std::string text(size_t(c.length), 'M');
    // The false asks for the message without the stop, so the call returns after the key and the
    // test can look at the screen kept in seen.
    updater::ShowMessageAndStop(*keyed.con, engine, text, false);
    EXPECT_EQ(engine.PacketStatus, 0);
    ASSERT_EQ(keyed.seen->size(), 1u);
    const console::Screen& shown = keyed.seen->front();
    EXPECT_EQ(GlyphRow(shown, 13, c.col, c.col + c.length + 3), "│ " + text + " │")
        << GlyphRow(shown, 13, 1, 80);
    EXPECT_EQ(GlyphRow(shown, 13, c.col - 1, c.col - 1), " ");
    // The panel's top edge has its own colours, so a change of attribute between these two columns
    // marks its left side.
    EXPECT_NE(shown.At(12, c.col).attr, shown.At(12, c.col - 1).attr);
    EXPECT_EQ(keyed.con->speaker.delayedMs, 200 + 250);  // the Alert, then the press
  }
}

}  // namespace
