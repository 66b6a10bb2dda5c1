// vview in a real terminal (tmux): the file is shown, PgDn and a search move
// the view, escape bytes in the file show as glyphs, and Esc gives the
// terminal back as it was; a file of Linux line ends and a million lines
// shows as lines with a status line whose fields stay apart, the cursor
// hidden, and P without a printer says so.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"
#include "tmux_harness.h"

using tmux_harness::Quoted;
using TmuxSession = tmux_harness::Terminal;

namespace {

TEST(VviewTerminal, PagesSearchesAndRestoresTheTerminal) {
  if (!tmux_harness::Available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::ScratchDir dir;
  std::string text;
  for (int n = 1; n <= 100; ++n) {
    // Sent raw to the terminal, the second sequence would clear the page, and the check of its row
    // after PgDn would fail.
    if (n == 30) text += "title \x1b]0;changed\x07\x1b[2J cleared?\r\n";
    else if (n == 60) text += "the target line\r\n";
    else text += "line " + std::to_string(n) + "\r\n";
  }
  testing_support::WriteFileBytes(dir / "notes.txt", text);
  const auto file = [&](const char* name) { return Quoted((dir / name).string()); };
  // The exit code is saved straight after the run, since any later command would replace $?. The
  // sleep keeps the screen alive to be read once the view has ended.
  TmuxSession terminal("cd " + Quoted(dir.path().string()) + "; stty -g > " + file("before") + "; " +
                       Quoted(PROGRAM_VVIEW) + " notes.txt; echo $? > " + file("status") +
                       "; stty -g > " + file("after") + "; sleep 3600");

  const std::string status = " PgDn,PgUp,Home,End,↑,↓,←,→   Line : ";
  ASSERT_TRUE(terminal.WaitForRow(2, "line 1")) << terminal.Row(2);
  EXPECT_EQ(terminal.Row(1), std::string(31, ' ') + " VIEW : NOTES.TXT");
  EXPECT_EQ(terminal.Row(24), "line 23");
  EXPECT_EQ(terminal.Row(25), status + "1     Col : 1    Strip[OFF]  Print[OFF]");

  terminal.Keys("PgDn");
  ASSERT_TRUE(terminal.WaitForRow(2, "line 24")) << terminal.Row(2);
  // The file's escape sequence is shown, not obeyed.
  EXPECT_EQ(terminal.Row(8), "title ←]0;changed←[2J cleared?");
  EXPECT_EQ(terminal.Row(25), status + "24    Col : 1    Strip[OFF]  Print[OFF]");

  terminal.Keys("f");
  // The search text waits for the prompt; typed sooner, its letters could be taken as commands.
  ASSERT_TRUE(tmux_harness::WaitFor([&] { return terminal.Row(15).find("Search for:") != std::string::npos; }));
  terminal.Keys("target Enter");
  ASSERT_TRUE(terminal.WaitForRow(2, "the target line")) << terminal.Row(2);
  EXPECT_EQ(terminal.Row(3), "line 61");
  EXPECT_EQ(terminal.Row(25), status + "60    Col : 1    Strip[OFF]  Print[OFF]");

  terminal.Keys("Escape");
  // The shell creates this file before stty fills it, so its size is tested too. It is written
  // last, so the exit code is there by then.
  ASSERT_TRUE(tmux_harness::WaitFor([&] {
    return std::filesystem::exists(dir / "after") && std::filesystem::file_size(dir / "after") > 0;
  }));
  EXPECT_EQ(testing_support::ReadFileBytes(dir / "status"), "0\n");
  EXPECT_EQ(testing_support::ReadFileBytes(dir / "after"), testing_support::ReadFileBytes(dir / "before"));
  for (const std::string& row : terminal.Rows())
    EXPECT_EQ(row.find("VIEW :"), std::string::npos) << "the normal screen is back: " << row;
}

TEST(VviewTerminal, ALinuxTextOfAMillionLinesShowsLineByLineWithItsStatusApart) {
  if (!tmux_harness::Available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::ScratchDir dir;
  std::string text;
  // The last page starts at 1000023 - 22 = 1000001, which gives the status a line number of seven
  // digits.
  for (int n = 1; n <= 1000023; ++n) text += std::to_string(n) + "\n";
  testing_support::WriteFileBytes(dir / "lines.txt", text);
  TmuxSession terminal("cd " + Quoted(dir.path().string()) + "; " + Quoted(PROGRAM_VVIEW) + " lines.txt; sleep 3600");

  const std::string status = " PgDn,PgUp,Home,End,↑,↓,←,→   Line : ";
  ASSERT_TRUE(terminal.WaitForRow(2, "1")) << terminal.Row(2);
  EXPECT_EQ(terminal.Row(3), "2");
  EXPECT_EQ(terminal.Row(24), "23");
  EXPECT_EQ(terminal.Tmux("display -p -t t '#{cursor_flag}'"), "0\n") << "no cursor left at the top-left cell";

  terminal.Keys("End");
  ASSERT_TRUE(terminal.WaitForRow(24, "1000023")) << terminal.Row(24);
  EXPECT_EQ(terminal.Row(2), "1000001");
  // The short numbers of the other test took six columns with their blanks; seven digits and a
  // blank take eight. The gap before Strip shrinks from four blanks to two, so Strip and Print
  // keep their columns.
  EXPECT_EQ(terminal.Row(25), status + "1000001 Col : 1  Strip[OFF]  Print[OFF]");

  // A printer port could change the answer to P, so only the steps from here on are skipped.
  if (std::filesystem::exists("/dev/lp0")) GTEST_SKIP() << "this machine has a printer port";
  terminal.Keys("p");
  ASSERT_TRUE(terminal.WaitForRow(25, "> no printer at LPT1")) << terminal.Row(25);
  terminal.Keys("Up");
  ASSERT_TRUE(terminal.WaitForRow(2, "1000000")) << terminal.Row(2);
  EXPECT_EQ(terminal.Row(25), status + "1000000 Col : 1  Strip[OFF]  Print[OFF]");
}

}  // namespace
