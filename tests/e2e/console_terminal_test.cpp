// The console in a real terminal: the demo program runs inside a detached
// tmux server (80 x 25 unless a test says otherwise); keys are typed with
// send-keys and the pane is captured. The terminal's modes and normal screen
// must be back after exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"
#include "tmux_harness.h"

namespace {

using tmux_harness::Quoted;

class TmuxDemo : public ::testing::Test {
 protected:
  void SetUp() override { Start(""); }

  // Runs the demo with `arguments` (and environment settings before it) in
  // the scratch directory, on a terminal of `cols` x `rows`, and waits for
  // `ready` to show. With `afterStop` a job-control shell stops with the demo
  // on Ctrl-Z, notes the terminal, waits for the test to create "go", then
  // runs `afterStop` (fg, or kill) and notes its status in "resumed" and the
  // terminal again.
  void Start(const std::string& arguments, const std::string& environment = "",
             const std::string& afterStop = "", int cols = 80, int rows = 25,
             const std::string& ready = "Console Demo") {
    if (!tmux_harness::Available()) GTEST_SKIP() << "tmux is not installed";
    terminal_.reset();
    const auto dir = scratch_.path();
    const bool jobControl = !afterStop.empty();
    // The shell survives Ctrl-C (a caught signal is default again in the demo).
    const std::string script = std::string(jobControl ? "set -m; " : "") + "cd " + Quoted(dir.string()) +
                               "; trap : INT; stty -g > " + Quoted((dir / "before").string()) + "; " +
                               environment + " " + Quoted(PROGRAM_CONSOLE_DEMO) + " " + arguments +
                               "; echo $? > " +
                               Quoted((dir / "status").string()) + "; stty -g > " +
                               Quoted((dir / "after").string()) + "; " +
                               (jobControl ? "while [ ! -e " + Quoted((dir / "go").string()) +
                                                 " ]; do sleep 0.05; done; " + afterStop + "; echo $? > " +
                                                 Quoted((dir / "resumed").string()) + "; stty -g > " +
                                                 Quoted((dir / "after").string()) + "; "
                                           : "") +
                               "sleep 3600";
    for (const char* file : {"before", "status", "after", "go", "resumed"}) std::filesystem::remove(dir / file);
    // Job control as a person at a shell has it: bash's kill continues a stopped job.
    terminal_ = std::make_unique<tmux_harness::Terminal>(script, cols, rows, jobControl ? "bash" : "sh");
    ASSERT_TRUE(WaitFor([&] { return Screen().find(ready) != std::string::npos; })) << Screen();
  }

  std::string Tmux(const std::string& args) { return terminal_->Tmux(args); }
  std::string Screen() { return terminal_->Screen(); }
  std::vector<std::string> Rows(bool attributes = false) { return terminal_->Rows(attributes); }
  void Keys(const std::string& keys) { terminal_->Keys(keys); }
  template <typename Ready>
  bool WaitFor(Ready ready) { return tmux_harness::WaitFor(ready); }
  // The demo's exit status, once the shell has also noted the modes after it.
  std::string Status() {
    const auto after = scratch_.path() / "after";
    WaitFor([&] { return std::filesystem::exists(after) && std::filesystem::file_size(after) > 0; });
    const auto file = scratch_.path() / "status";
    return std::filesystem::exists(file) ? testing_support::ReadFileBytes(file) : "";
  }
  void ExpectTerminalRestored() {
    EXPECT_EQ(testing_support::ReadFileBytes(scratch_.path() / "after"),
              testing_support::ReadFileBytes(scratch_.path() / "before"));
    std::string screen = Screen();
    EXPECT_EQ(screen.find("╔"), std::string::npos) << screen;  // the alternate screen is gone
  }

  testing_support::ScratchDir scratch_;
  std::unique_ptr<tmux_harness::Terminal> terminal_;
};

}  // namespace

TEST_F(TmuxDemo, FramedWindowWithTitleAndTypedText) {
  Keys("hello");
  ASSERT_TRUE(WaitFor([this] { return Screen().find("Name : hello") != std::string::npos; }));
  std::string screen = Screen();
  EXPECT_NE(screen.find("▒▒▒▒▒▒▒▒▒╔═════════════════ Console Demo ═════════════════╗▒▒▒"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("║  Name : hello                                  ║░░▒"), std::string::npos);
  EXPECT_NE(screen.find("▒▒▒▒▒▒▒▒▒╚════════════════════════════════════════════════╝░░▒"),
            std::string::npos);

  Keys("Enter");
  EXPECT_EQ(Status(), "0\n");
  ExpectTerminalRestored();
  // The line printed before the full screen stays; the one printed during it follows.
  EXPECT_NE(Screen().find("console demo\ntyped: hello\n"), std::string::npos) << Screen();
}

TEST_F(TmuxDemo, CursorAndEditingKeysOfTheTerminal) {
  Keys("abc Left X Home Z End Y BSpace Enter");
  EXPECT_EQ(Status(), "0\n");
  EXPECT_NE(Screen().find("typed: ZabXc"), std::string::npos) << Screen();
}

TEST_F(TmuxDemo, FunctionAndControlKeysOfTheTerminal) {
  Start("keys");
  Keys("F1 F5 F10 C-Left C-Right Up Down PgUp PgDn Home End DC IC C-a C-y Tab x");
  Keys("Enter");
  EXPECT_EQ(Status(), "0\n");
  EXPECT_NE(Screen().find("keys: 187 191 196 243 244 200 208 201 209 199 207 211 210 1 25 9 120"),
            std::string::npos)
      << Screen();
}

TEST_F(TmuxDemo, EscAloneCancels) {
  Keys("ab Escape");
  EXPECT_EQ(Status(), "0\n");
  ExpectTerminalRestored();
  EXPECT_NE(Screen().find("cancelled"), std::string::npos) << Screen();
}

TEST_F(TmuxDemo, CtrlCRestoresTheTerminal) {
  Keys("ab C-c");
  EXPECT_EQ(Status(), "130\n");
  ExpectTerminalRestored();
}

TEST_F(TmuxDemo, ExitCodeOneAndAbortRestoreTheTerminal) {
  Start("stop");
  Keys("ab Escape");
  EXPECT_EQ(Status(), "1\n");
  ExpectTerminalRestored();

  Start("abort");
  Keys("ab Escape");
  EXPECT_EQ(Status(), "134\n");
  ExpectTerminalRestored();
}

TEST_F(TmuxDemo, ResizeRepaintsTheScreen) {
  Keys("hi");
  ASSERT_TRUE(WaitFor([this] { return Screen().find("Name : hi") != std::string::npos; }));
  terminal_->Resize(50, 12);
  // Never cut off: too small shows the notice only.
  ASSERT_TRUE(WaitFor([this] { return Rows().front() == "terminal is 50 x 12; needs at least 80 x 25"; }))
      << Screen();
  EXPECT_EQ(Screen().find("╔"), std::string::npos);
  terminal_->Resize(80, 25);
  // The model comes back whole.
  EXPECT_TRUE(WaitFor([this] { return Screen().find("═══╗▒▒▒") != std::string::npos; })) << Screen();
  EXPECT_NE(Screen().find("Name : hi"), std::string::npos);
  Keys("Enter");
  EXPECT_EQ(Status(), "0\n");
}

TEST_F(TmuxDemo, SmallTerminalShowsANoticeUntilItGrows) {
  // The whole screen as it shows at 80 x 25 from the start.
  ASSERT_TRUE(WaitFor([this] { return Rows().size() == 25 && !Rows().back().empty(); }));
  const std::vector<std::string> whole = Rows();

  Start("", "", "", 60, 20, "terminal is 60 x 20");
  std::vector<std::string> notice(20, "");
  notice[0] = "terminal is 60 x 20; needs at least 80 x 25";
  EXPECT_EQ(Rows(), notice);
  Keys("ab");  // typed blind while nothing can be seen: not taken
  // Nothing shows that they were read and dropped; give the read a moment
  // before the resize.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  terminal_->Resize(80, 25);
  EXPECT_TRUE(WaitFor([&] { return Rows() == whole; })) << Screen();

  // Beyond the model the normal attribute (light grey on black) shows, not
  // the terminal's default colour.
  terminal_->Resize(90, 27);
  EXPECT_TRUE(WaitFor([this] {
    const std::string row = terminal_->Row(1, true);
    return row.ends_with("\x1b[40m" + std::string(10, ' '));
  })) << terminal_->Row(1, true);
  Keys("c Enter");
  EXPECT_EQ(Status(), "0\n");
  EXPECT_NE(Screen().find("typed: c\n"), std::string::npos) << Screen();
}

TEST_F(TmuxDemo, EscLeavesTheSizeNotice) {
  Start("", "", "", 60, 20, "terminal is 60 x 20");
  Keys("Escape");
  EXPECT_EQ(Status(), "0\n");
  ExpectTerminalRestored();
  EXPECT_NE(Screen().find("cancelled"), std::string::npos) << Screen();
}

TEST_F(TmuxDemo, SuspendAndContinue) {
  Start("", "", "fg");
  Keys("ab");
  // Typed keys not yet read are flushed with the stop, so wait for them.
  ASSERT_TRUE(WaitFor([this] { return Screen().find("Name : ab") != std::string::npos; }));
  Keys("C-z");
  EXPECT_EQ(Status(), "148\n");  // stopped by SIGTSTP
  ExpectTerminalRestored();
  testing_support::WriteFileBytes(scratch_.path() / "go", "");
  // fg: the demo takes the terminal again and repaints its screen.
  EXPECT_TRUE(WaitFor([this] { return Screen().find("Name : ab") != std::string::npos; })) << Screen();
  Keys("c Enter");
  const auto resumed = scratch_.path() / "resumed";
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(resumed) && std::filesystem::file_size(resumed) > 0; }));
  EXPECT_EQ(testing_support::ReadFileBytes(resumed), "0\n");
  EXPECT_NE(Screen().find("typed: abc"), std::string::npos) << Screen();
}

TEST_F(TmuxDemo, ColoursAndNoColor) {
  // The window is white on blue; monochrome shows it bold and reversed.
  EXPECT_NE(Tmux("capture-pane -p -e -t t").find("44m"), std::string::npos);
  Start("", "NO_COLOR=1");
  std::string mono = Tmux("capture-pane -p -e -t t");
  EXPECT_EQ(mono.find("44m"), std::string::npos) << mono;
  EXPECT_NE(mono.find("7m"), std::string::npos) << mono;
  // The field's row: the background fill plain, the window (white on blue)
  // bold, the empty field (black on grey) reversed, the dark grey shadow dim.
  EXPECT_EQ(terminal_->MonochromeRow(8), std::string(9, '.') + std::string(10, 'B') + std::string(30, 'R') +
                                             std::string(10, 'B') + std::string(2, 'D') + std::string(19, '.'))
      << terminal_->Row(8, true);
}

TEST_F(TmuxDemo, DumbTerminalIsRefusedForFullScreen) {
  Start("", "TERM=dumb", "", 80, 25, "console demo");
  EXPECT_EQ(Status(), "1\n");
  ExpectTerminalRestored();
  EXPECT_NE(Screen().find("this terminal (TERM=dumb) cannot place the cursor for a full screen"),
            std::string::npos)
      << Screen();
}

TEST_F(TmuxDemo, StoppedProgramEndsOnKill) {
  // "resumed" is written once the demo's process is gone.
  Start("", "", "p=$(jobs -p %1); kill %1; while kill -0 $p 2>/dev/null; do sleep 0.05; done");
  Keys("ab");
  ASSERT_TRUE(WaitFor([this] { return Screen().find("Name : ab") != std::string::npos; }));
  Keys("C-z");
  EXPECT_EQ(Status(), "148\n");
  testing_support::WriteFileBytes(scratch_.path() / "go", "");
  // Continued in the background by kill, it ends at once with SIGTERM
  // instead of stopping again on the terminal.
  const auto resumed = scratch_.path() / "resumed";
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(resumed) && std::filesystem::file_size(resumed) > 0; }));
  // The job line names the program by its path, which may wrap; its start is enough.
  const std::regex terminated("\\[1\\][-+] +Terminated +.*");
  std::vector<std::string> rows;
  ASSERT_TRUE(WaitFor([&] {
    rows = Rows();
    return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) { return std::regex_match(row, terminated); });
  })) << Screen();
  ExpectTerminalRestored();
}

TEST_F(TmuxDemo, EscThenALetterSoonAfterAreBothKeys) {
  Start("keys");
  Keys("Escape");
  std::this_thread::sleep_for(std::chrono::milliseconds(10));  // well inside the Esc wait
  Keys("y");
  Keys("Enter");
  EXPECT_EQ(Status(), "0\n");
  const std::vector<std::string> rows = Rows();
  const auto first = std::find(rows.begin(), rows.end(), "console demo");
  ASSERT_NE(first, rows.end()) << Screen();
  ASSERT_GE(rows.end() - first, 2) << Screen();
  EXPECT_EQ(first[1], "keys: 27 121") << Screen();
}

TEST_F(TmuxDemo, EngineLinesPrintedInFullScreenStayOnTheNormalScreen) {
  testing_support::WriteFileBytes(scratch_.path() / "A.PAS", std::string(3000, 'a'));
  testing_support::WriteFileBytes(scratch_.path() / "B.PAS", std::string(2000, 'b'));
  Start("pack");
  Keys("hi");
  ASSERT_TRUE(WaitFor([this] { return Screen().find("Name : hi") != std::string::npos; }));
  Keys("Enter");
  EXPECT_EQ(Status(), "0\n");
  ExpectTerminalRestored();
  const std::vector<std::string> rows = Rows();
  const auto first = std::find(rows.begin(), rows.end(), "console demo");
  ASSERT_NE(first, rows.end()) << Screen();
  ASSERT_GE(rows.end() - first, 8) << Screen();
  const std::vector<std::string> shown(first, first + 8);
  const std::regex frozen("  Frozen \\([0-9]+%\\)");
  EXPECT_EQ(shown[1], "Updating DEMO.VSK") << Screen();
  EXPECT_EQ(shown[2], "  A.PAS");
  EXPECT_TRUE(std::regex_match(shown[3], frozen)) << shown[3];
  EXPECT_EQ(shown[4], "  B.PAS");
  EXPECT_TRUE(std::regex_match(shown[5], frozen)) << shown[5];
  EXPECT_EQ(shown[6], "packed: 0");
  EXPECT_EQ(shown[7], "typed: hi");
}
