// vupdate in a real terminal (tmux): the main screen with its frame and
// introduction, the search notice, the directory prompt edited and asked
// again for a directory that does not exist, the progress window of the
// merge stopped by Esc, a fatal stop's box kept out of the windows, the
// notes viewer, the summary on the normal screen, and the terminal given
// back, also after a fatal signal, which leaves no private directory behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "collection_builder.h"
#include "engine/packet_builder.h"
#include "test_support.h"
#include "tmux_harness.h"
#include "vupdate_support.h"

using tmux_harness::Quoted;
using TmuxSession = tmux_harness::Terminal;

namespace {

using namespace collection_builder;
namespace fs = std::filesystem;

// Text that compresses like source code, so the target packet is sizeable.
std::string SourceText(int n, size_t size) {
  std::string text;
  for (int line = 0; text.size() < size; line++)
    text += "  Total := Total + Item[" + std::to_string(n * 1000 + line) + "] * Weight;\r\n";
  return text;
}

TEST(VupdateTerminal, WholeInteractiveRun) {
  if (!tmux_harness::Available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::ScratchDir work, packets;
  // A large target makes each add take long enough for the progress window to be seen.
  std::vector<Snippet> existing, payload;
  for (int i = 0; i < 150; i++) existing.push_back({"T.VSK", SourceText(i, 12000)});
  WritePacket(packets / "T.VSK", existing, "Target");
  for (int i = 0; i < 400; i++) payload.push_back({"T.VSK", SourceText(1000 + i, 300), "New " + std::to_string(i)});
  WritePacket(work / "PAYLOAD.VSK", payload, "Payload");
  testing_support::WriteFileBytes(work / "vupdate", testing_support::ReadFileBytes(PROGRAM_VUPDATE) +
                                                        testing_support::ReadFileBytes(work / "PAYLOAD.VSK"));
  fs::remove(work / "PAYLOAD.VSK");
  fs::permissions(work / "vupdate", fs::perms::owner_all);
  testing_support::WriteFileBytes(work / "NEWFOR.300", "Notes of the month\r\nSecond line\r\n");
  const auto file = [&](const char* name) { return Quoted((work / name).string()); };
  TmuxSession terminal("cd " + Quoted(work.path().string()) + "; stty -g > " + file("before") + "; VESK=" +
                       Quoted(packets.path().string()) + " ./vupdate; echo $? > " + file("status") + "; stty -g > " +
                       file("after") + "; sleep 3600");

  const auto dump = [&] {
    std::string all;
    for (const std::string& row : terminal.Rows()) all += row + "\n";
    return all;
  };
  ASSERT_TRUE(tmux_harness::WaitFor([&] { return terminal.Row(15).find("VESK Files Path") != std::string::npos; }))
      << dump();
  EXPECT_EQ(terminal.Row(1), "┌────────────────────────── VESK Disk Update Program ──────────────────────────┐");
  EXPECT_EQ(terminal.Row(2), "│ ┌──────────────────────────────────────────────────────────────────────────┐ │");
  EXPECT_EQ(terminal.Row(4), "│ │ This program will install the new VESK snippets for November, 1994. You  │ │");
  EXPECT_EQ(terminal.Row(11), "│ │ version 3.0.  Afterwards, Version 3.0 of the READER.EXE will be required │ │");
  EXPECT_EQ(terminal.Row(14), "│ │     ┌───────────────────────── Update VESK ─────────────────────────┐    │ │");
  // The found directory is shown as Linux paths are (the field shows the
  // start of a long one).
  EXPECT_EQ(terminal.Row(15).rfind("│ │     │  VESK Files Path : " + (packets.path().string() + "/").substr(0, 40), 0), 0u)
      << terminal.Row(15);
  EXPECT_EQ(terminal.Row(25), "└──────────────────────────────────────────────────────────────────────────────┘");

  // The found directory loses its last "/" in the editor; it is still the directory.
  terminal.Keys("End BSpace Enter");
  ASSERT_TRUE(tmux_harness::WaitFor([&] { return terminal.Row(16).find("T.VSK New ") != std::string::npos; })) << dump();
  EXPECT_EQ(terminal.Row(15), "│ │ ┌───────────────────── Update VESK : VESK9411 ─────────────────────┐     │ │");
  EXPECT_EQ(terminal.Row(16).rfind("│ │ │ ", 0), 0u);
  EXPECT_NE(terminal.Row(16).find("Time : 00:0"), std::string::npos) << terminal.Row(16);
  EXPECT_EQ(terminal.Row(18), "│ │ │ 0%.............................50%..........................100% │     │ │");
  EXPECT_NE(terminal.Row(22).find("VESK Path : /"), std::string::npos) << terminal.Row(22);

  terminal.Keys("Escape");
  ASSERT_TRUE(terminal.WaitForRow(1, "                                VIEW : NEWFOR.300")) << dump();
  EXPECT_EQ(terminal.Row(2), "Notes of the month");
  EXPECT_EQ(terminal.Row(3), "Second line");
  terminal.Keys("Escape");
  ASSERT_TRUE(tmux_harness::WaitFor([&] { return fs::exists(work / "after") && fs::file_size(work / "after") > 0; }));
  EXPECT_EQ(testing_support::ReadFileBytes(work / "status"), "0\n");
  EXPECT_EQ(testing_support::ReadFileBytes(work / "after"), testing_support::ReadFileBytes(work / "before"));
  for (const std::string& row : terminal.Rows()) EXPECT_EQ(row.find("VESK"), std::string::npos) << row;

  // Esc stopped the merge between two members: those added stay, with their
  // count, and the normal screen says how many.
  const Packet target = ReadPacket(packets / "T.VSK");
  EXPECT_GT(target.members.size(), 150u);
  EXPECT_LT(target.members.size(), 550u);
  EXPECT_EQ(size_t(target.title.memberCount), target.members.size());
  const size_t added = target.members.size() - 150;
  const std::vector<std::string> rows = terminal.Rows();
  ASSERT_GE(rows.size(), 2u) << dump();
  EXPECT_EQ(rows[0], "T.VSK: " + std::to_string(added) + (added == 1 ? " snippet" : " snippets") +
                         " added, 0 already there");
  EXPECT_EQ(rows[1].rfind("Merge stopped by Esc after " + std::to_string(added) + " of 400 snippets", 0), 0u)
      << rows[1];
  EXPECT_FALSE(fs::exists(work / "VESK9411.DDD"));
}

// A fatal signal runs no exit procedure: the last-resort clean-up alone
// removes the private directory for the member files.
TEST(VupdateTerminal, AFatalSignalAtTheDirectoryPromptLeavesNoPrivateDirectory) {
  if (!tmux_harness::Available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::ScratchDir work, packets, temp;
  WritePacket(packets / "T.VSK", {{"T.VSK", "old\r\n"}}, "Target");
  WritePacket(work / "PAYLOAD.VSK", {{"T.VSK", "new\r\n", "New"}}, "Payload");
  testing_support::WriteFileBytes(work / "vupdate", testing_support::ReadFileBytes(PROGRAM_VUPDATE) +
                                                        testing_support::ReadFileBytes(work / "PAYLOAD.VSK"));
  fs::remove(work / "PAYLOAD.VSK");
  fs::permissions(work / "vupdate", fs::perms::owner_all);
  const std::string before = testing_support::ReadFileBytes(packets / "T.VSK");
  const auto file = [&](const char* name) { return Quoted((work / name).string()); };
  // The inner shell's pid is the updater's after exec; no core file is written.
  TmuxSession terminal("cd " + Quoted(work.path().string()) + "; ulimit -c 0; stty -g > " + file("before") +
                       "; TMPDIR=" + Quoted(temp.path().string()) + " VESK=" + Quoted(packets.path().string()) +
                       " sh -c 'echo $$ > pid; exec ./vupdate'; echo $? > " + file("status") + "; stty -g > " +
                       file("after") + "; sleep 3600");

  ASSERT_TRUE(tmux_harness::WaitFor([&] { return terminal.Row(15).find("VESK Files Path") != std::string::npos; }))
      << terminal.Screen();
  ASSERT_FALSE(fs::is_empty(temp.path())) << "the private directory is made before the prompt";
  const pid_t updater = std::atoi(testing_support::ReadFileBytes(work / "pid").c_str());
  ASSERT_GT(updater, 1);
  ASSERT_EQ(kill(updater, SIGSEGV), 0);

  ASSERT_TRUE(tmux_harness::WaitFor([&] { return fs::exists(work / "after") && fs::file_size(work / "after") > 0; }));
  EXPECT_EQ(testing_support::ReadFileBytes(work / "status"), std::to_string(128 + SIGSEGV) + "\n");
  EXPECT_TRUE(fs::is_empty(temp.path()));
  EXPECT_EQ(testing_support::ReadFileBytes(packets / "T.VSK"), before);
  EXPECT_EQ(testing_support::ReadFileBytes(work / "after"), testing_support::ReadFileBytes(work / "before"));
}

// The search runs while its notice shows; a directory that does not exist
// is said in a box and the prompt asks again.
TEST(VupdateTerminal, TheSearchNoticeShowsAndAMissingDirectoryIsAskedAgain) {
  if (!tmux_harness::Available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::ScratchDir work, home;
  fs::create_directory(home / "coll");
  WritePacket(home / "coll" / "T.VSK", {{"T.VSK", "old\r\n"}}, "Target");
  vupdate_support::MakeUpdater(work.path(), vupdate_support::PayloadOf(work.path(), {{"T.VSK", "new\r\n", "New"}}));
  const auto file = [&](const char* name) { return Quoted((work / name).string()); };
  // No VESK variable: the packets are found by the search of the home folder.
  TmuxSession terminal("cd " + Quoted(work.path().string()) + "; while [ ! -e go ]; do sleep 0.05; done; env -u VESK HOME=" +
                       Quoted(home.path().string()) + " PATH=/usr/bin:/bin ./vupdate; echo $? > " + file("status") +
                       "; sleep 3600");
  // Everything the terminal is sent, to see what was drawn however briefly.
  terminal.Tmux("pipe-pane -o -t t " + Quoted("cat >> " + Quoted((work / "drawn").string())));
  testing_support::WriteFileBytes(work / "go", "");

  const std::string found = (home / "coll").string() + "/";
  // The field shows the start of a long path.
  const std::string shown = found.substr(0, 40);
  ASSERT_TRUE(tmux_harness::WaitFor([&] { return terminal.Row(15).find("VESK Files Path : " + shown) != std::string::npos; }))
      << terminal.Screen();
  EXPECT_NE(testing_support::ReadFileBytes(work / "drawn").find(".. Finding VESK path"), std::string::npos);

  terminal.Keys("C-y /no/such/folder Enter");
  ASSERT_TRUE(terminal.WaitForText("Directory not found : /no/such/folder")) << terminal.Screen();
  terminal.Keys("x");
  ASSERT_TRUE(tmux_harness::WaitFor([&] {
    return terminal.Row(15).find("VESK Files Path : /no/such/folder ") != std::string::npos;
  })) << terminal.Screen();
  // Typed short: the field takes no more characters than it is wide.
  terminal.Keys("C-y " + Quoted("../" + home.path().filename().string() + "/coll") + " Enter");
  ASSERT_TRUE(tmux_harness::WaitForExitStatus(work / "status")) << terminal.Screen();
  EXPECT_EQ(testing_support::ReadFileBytes(work / "status"), "0\n");
  EXPECT_EQ(terminal.Row(1), "T.VSK: 1 snippet added, 0 already there");
  EXPECT_EQ(ReadPacket(home / "coll" / "T.VSK").members.size(), 2u);
}

// A fatal stop in the merge shows its box over the screen and nothing in the
// windows; its line goes to the normal screen once the full screen is left.
TEST(VupdateTerminal, AFatalStopInTheMergeLeavesItsLineForTheNormalScreen) {
  if (!tmux_harness::Available()) GTEST_SKIP() << "tmux is not installed";
  testing_support::ScratchDir work, packets;
  WritePacket(packets / "T.VSK", {{"T.VSK", "old\r\n"}}, "Target");
  MemberHeader damaged = packet_builder::StoredHeader("NEW.PAS", "original text\r\n");  // the data below differ
  damaged.packetName.Assign("T.VSK");
  damaged.contentId = 0x12345678;
  damaged.headerChecksum = HeaderChecksum(damaged);
  vupdate_support::MakeUpdater(work.path(), packet_builder::Member(damaged, "ORIGINAL TEXT\r\n") + std::string(1, '\0') +
                                             packet_builder::Title("P", 1));
  const auto file = [&](const char* name) { return Quoted((work / name).string()); };
  TmuxSession terminal("cd " + Quoted(work.path().string()) + "; VESK=" + Quoted(packets.path().string()) +
                       " ./vupdate; echo $? > " + file("status") + "; sleep 3600");
  ASSERT_TRUE(tmux_harness::WaitFor([&] { return terminal.Row(15).find("VESK Files Path") != std::string::npos; }))
      << terminal.Screen();
  terminal.Keys("Enter");
  ASSERT_TRUE(terminal.WaitForText("ERROR : VESK file. ")) << terminal.Screen();
  const std::vector<std::string> rows = terminal.Rows();
  EXPECT_EQ(rows[0], "┌────────────────────────── VESK Disk Update Program ──────────────────────────┐");
  for (size_t row = 0; row < rows.size(); ++row) {
    if (row == 12) continue;  // the box's text
    EXPECT_EQ(rows[row].find("ERROR"), std::string::npos) << "row " << row + 1 << ": " << rows[row];
  }
  EXPECT_NE(rows[12].find("│ ERROR : VESK file. Bad CRC, file is probably corrupted │"), std::string::npos) << rows[12];

  terminal.Keys("x");
  ASSERT_TRUE(tmux_harness::WaitForExitStatus(work / "status")) << terminal.Screen();
  EXPECT_EQ(testing_support::ReadFileBytes(work / "status"), "1\n");
  EXPECT_EQ(terminal.Row(1), "ERROR : VESK file. Bad CRC, file is probably corrupted");
  EXPECT_EQ(ReadPacket(packets / "T.VSK").members.size(), 1u);
}

}  // namespace
