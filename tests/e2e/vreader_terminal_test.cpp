// vreader in a real terminal (tmux), on a collection written by vesk and by
// the tests' own builder: the packet list, the member list in each order,
// reading, extracting by the output rules, both searches, the settings
// window recolouring the screen, READER.INI written and read by the next
// start, and the terminal given back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <regex>
#include <string>

#include "reader_collection.h"
#include "test_support.h"
#include "tmux_harness.h"

using tmux_harness::Quoted;
using TmuxSession = tmux_harness::Terminal;

namespace {

using reader_collection::Collection;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;
namespace fs = std::filesystem;

// Some cell of the screen shows background colour `code` (SGR 40..47).
// The capture gives an attribute where it changes, so the whole screen is looked at.
bool HasBackground(TmuxSession& terminal, int code) {
  return std::regex_search(terminal.Screen(true),
                           std::regex("\\x1b\\[([0-9;]*;)?" + std::to_string(code) + "[;m]"));
}

std::string Dump(TmuxSession& terminal) {
  std::string all;
  for (const std::string& row : terminal.Rows()) all += row + "\n";
  return all;
}

// The pane runs vreader in `run` and keeps its exit status and the
// terminal's settings from before and after it.
std::string Command(const Collection& c, const fs::path& run, const std::string& tag) {
  const auto file = [&](const std::string& name) { return Quoted((c.dir / (tag + name)).string()); };
  return "cd " + Quoted(run.string()) + "; stty -g > " + file("before") + "; HOME=" + Quoted(c.dir.path().string()) +
         " " + Quoted(PROGRAM_VREADER) + "; echo $? > " + file("status") + "; stty -g > " + file("after") +
         "; sleep 3600";
}

bool Ended(const Collection& c, const std::string& tag) {
  return tmux_harness::WaitFor([&] {
    return fs::exists(c.dir / (tag + "after")) && fs::file_size(c.dir / (tag + "after")) > 0;
  });
}

TEST(VreaderTerminal, BrowsesReadsSearchesExtractsAndKeepsItsSettings) {
  if (!tmux_harness::Available()) GTEST_SKIP() << "tmux is not installed";
  Collection c;
  // A packet written by vesk itself, from a file with its metadata line.
  const fs::path source = c.dir / "src", run = c.dir / "run";
  fs::create_directory(source);
  fs::create_directory(run);
  WriteFileBytes(source / "SIEVE.PAS", "VESK=ERATOSTHENES,Prime sieve,PRIMES SIEVE\r\nprogram sieve;\r\nbegin end.\r\n");
  const auto made = testing_support::RunProgram(
      "/bin/sh", {"-c", "printf 'From vesk\\r' | PKTMP=" + Quoted(c.dir.path().string()) + " " + Quoted(PROGRAM_VESK) +
                            " /A " + Quoted((c.packets / "VESK").string()) + " " + Quoted((source / "SIEVE.PAS").string())});
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;
  c.before["VESK.VSK"] = ReadFileBytes(c.packets / "VESK.VSK");
  WriteFileBytes(run / "READER.INI", "VESKDIR=" + c.packets.string() + "\r\nEXTRACTDIR=" + c.out.string() + "\r\n");

  {
    TmuxSession terminal(Command(c, run, "first."));
    ASSERT_TRUE(terminal.WaitForRow(8, "║ VESK.VSK     FROM VESK                                       1        " +
                                           std::to_string(fs::file_size(c.packets / "VESK.VSK")) + "    ║"))
        << Dump(terminal);
    EXPECT_EQ(terminal.Row(3), "║ ALPHA.VSK    Engine written                                  2        597    ║");
    EXPECT_EQ(terminal.Row(5), "║ BROKEN.VSK   ** damaged at offset 440 **                     2        587    ║");
    EXPECT_EQ(terminal.Row(25), "Title : Engine written");
    // The cyan preset of a READER.INI without a COLOR line.
    EXPECT_TRUE(HasBackground(terminal, 46)) << terminal.Screen(true);
    EXPECT_FALSE(HasBackground(terminal, 42)) << terminal.Screen(true);

    terminal.Keys("End Enter");
    ASSERT_TRUE(terminal.WaitForText("ERATOSTHENES")) << Dump(terminal);
    EXPECT_NE(terminal.Row(3).find("     1  ERATOSTHENES         Prime sieve"), std::string::npos) << terminal.Row(3);
    EXPECT_EQ(terminal.Row(25).rfind("Keys : PRIMES", 0), 0u) << terminal.Row(25);

    terminal.Keys("Enter");
    ASSERT_TRUE(terminal.WaitForRow(2, "program sieve;")) << Dump(terminal);
    EXPECT_EQ(terminal.Row(3), "begin end.");
    terminal.Keys("Escape");
    ASSERT_TRUE(terminal.WaitForText("ERATOSTHENES")) << Dump(terminal);

    terminal.Keys("e");
    ASSERT_TRUE(terminal.WaitForRow(25, "> Extracted to " + c.out.string() + "/SIEVE.PAS")) << Dump(terminal);
    EXPECT_EQ(ReadFileBytes(c.out / "SIEVE.PAS"), "program sieve;\r\nbegin end.\r\n");

    terminal.Keys("Escape");
    ASSERT_TRUE(terminal.WaitForRow(25, "Title : FROM VESK")) << Dump(terminal);
    terminal.Keys("F3");
    ASSERT_TRUE(terminal.WaitForText("Keys, subject or author:")) << Dump(terminal);
    terminal.Keys("primes Enter");
    ASSERT_TRUE(terminal.WaitForText("Found 1 : \"primes\"")) << Dump(terminal);
    EXPECT_NE(terminal.Row(3).find("VESK.VSK        1  ERATOSTHENES"), std::string::npos) << terminal.Row(3);

    terminal.Keys("Escape");
    ASSERT_TRUE(terminal.WaitForRow(25, "Title : FROM VESK")) << Dump(terminal);
    terminal.Keys("F4");
    ASSERT_TRUE(terminal.WaitForText("Text in the snippets:")) << Dump(terminal);
    terminal.Keys("interrupt Enter");
    ASSERT_TRUE(terminal.WaitForText("Found 2 : \"interrupt\"")) << Dump(terminal);
    EXPECT_NE(terminal.Row(3).find("ALPHA.VSK       2"), std::string::npos) << terminal.Row(3);
    EXPECT_NE(terminal.Row(4).find("BETA.VSK        3  KNUTH"), std::string::npos) << terminal.Row(4);

    // Esc typed with the answer stops the search at its first member.
    terminal.Keys("Escape");
    ASSERT_TRUE(terminal.WaitForRow(25, "Title : FROM VESK")) << Dump(terminal);
    terminal.Keys("F4");
    ASSERT_TRUE(terminal.WaitForText("Text in the snippets:")) << Dump(terminal);
    terminal.Keys("C-y interrupt Enter Escape");
    ASSERT_TRUE(terminal.WaitForRow(25, "> Stopped: no member found holding \"interrupt\"")) << Dump(terminal);

    // The settings window: the next preset colours the whole screen at once.
    terminal.Keys("F2");
    ASSERT_TRUE(terminal.WaitForText("Colours            CYAN")) << Dump(terminal);
    terminal.Keys("Right");
    ASSERT_TRUE(terminal.WaitForText("Colours            GREEN")) << Dump(terminal);
    ASSERT_TRUE(tmux_harness::WaitFor([&] { return HasBackground(terminal, 42); })) << terminal.Screen(true);
    EXPECT_FALSE(HasBackground(terminal, 46)) << terminal.Screen(true);

    terminal.Keys("Escape");
    terminal.Keys("Escape");
    ASSERT_TRUE(Ended(c, "first.")) << Dump(terminal);
    EXPECT_EQ(ReadFileBytes(c.dir / "first.status"), "0\n");
    EXPECT_EQ(ReadFileBytes(c.dir / "first.after"), ReadFileBytes(c.dir / "first.before"));
    for (const std::string& row : terminal.Rows())
      EXPECT_EQ(row.find("VESK Reader"), std::string::npos) << "the normal screen is back: " << row;
  }
  EXPECT_NE(ReadFileBytes(run / "READER.INI").find("COLOR=GREEN\r\n"), std::string::npos)
      << ReadFileBytes(run / "READER.INI");

  // The next start reads what this one kept.
  {
    TmuxSession terminal(Command(c, run, "second."));
    ASSERT_TRUE(terminal.WaitForText("ALPHA.VSK")) << Dump(terminal);
    ASSERT_TRUE(tmux_harness::WaitFor([&] { return HasBackground(terminal, 42); })) << terminal.Screen(true);
    EXPECT_FALSE(HasBackground(terminal, 46)) << terminal.Screen(true);
    terminal.Keys("Escape");
    ASSERT_TRUE(Ended(c, "second.")) << Dump(terminal);
    EXPECT_EQ(ReadFileBytes(c.dir / "second.status"), "0\n");
  }
  c.ExpectUnchanged();
}

// The member list of the tests' own packet in each of the four orders, and
// extraction: contents and time stamp, an existing file kept on N, a link
// planted under the output name refused even after Y.
TEST(VreaderTerminal, SortsEveryWayAndExtractsByTheOutputRules) {
  if (!tmux_harness::Available()) GTEST_SKIP() << "tmux is not installed";
  Collection c;
  const fs::path run = c.dir / "run";
  fs::create_directory(run);
  WriteFileBytes(run / "READER.INI", "VESKDIR=" + c.packets.string() + "\r\nEXTRACTDIR=" + c.out.string() + "\r\n");
  WriteFileBytes(c.out / "BSORT.PAS", "my own work\r\n");
  WriteFileBytes(c.dir / "victim", "precious\n");
  fs::create_symlink(c.dir / "victim", c.out / "MOUSE.PAS");
  TmuxSession terminal(Command(c, run, "sorts."));
  ASSERT_TRUE(terminal.WaitForText("BETA.VSK")) << Dump(terminal);
  terminal.Keys("Down Enter");
  const struct {
    const char* order;
    std::vector<std::string> rows;
  } orders[] = {
      {"NUMBER", {"1  WIRTH", "2  ADAMS", "3  KNUTH", "4  ADAMS"}},
      {"FROM", {"2  ADAMS", "4  ADAMS", "3  KNUTH", "1  WIRTH"}},
      {"SUBJECT", {"3  KNUTH", "2  ADAMS", "4  ADAMS", "1  WIRTH"}},
      {"DATE", {"2  ADAMS", "4  ADAMS", "1  WIRTH", "3  KNUTH"}},
  };
  for (const auto& order : orders) {
    ASSERT_TRUE(terminal.WaitForText("Sort : " + std::string(order.order) + " ")) << Dump(terminal);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(terminal.Row(3 + i).rfind("║     " + order.rows[static_cast<size_t>(i)] + " ", 0), 0u)
          << order.order << " " << terminal.Row(3 + i);
    terminal.Keys("s");
  }
  // Back in the order of the numbers: QSORT.PAS, BSORT.PAS, MOUSE.PAS.
  ASSERT_TRUE(terminal.WaitForText("Sort : NUMBER ")) << Dump(terminal);
  terminal.Keys("e");
  ASSERT_TRUE(terminal.WaitForRow(25, "> Extracted to " + c.out.string() + "/QSORT.PAS")) << Dump(terminal);
  EXPECT_EQ(ReadFileBytes(c.out / "QSORT.PAS"), reader_collection::BetaMembers()[0].text);
  struct stat status {};
  ASSERT_EQ(stat((c.out / "QSORT.PAS").c_str(), &status), 0);
  std::tm when{};
  localtime_r(&status.st_mtime, &when);
  EXPECT_EQ(std::vector<int>({when.tm_year + 1900, when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min}),
            std::vector<int>({1994, 11, 5, 12, 0}));
  terminal.Keys("Down e");
  ASSERT_TRUE(terminal.WaitForText("BSORT.PAS is already in")) << Dump(terminal);
  terminal.Keys("n");
  ASSERT_TRUE(terminal.WaitForRow(25, "> BSORT.PAS kept as it was")) << Dump(terminal);
  EXPECT_EQ(ReadFileBytes(c.out / "BSORT.PAS"), "my own work\r\n");
  terminal.Keys("Down e");
  ASSERT_TRUE(terminal.WaitForText("MOUSE.PAS is already in")) << Dump(terminal);
  terminal.Keys("y");
  ASSERT_TRUE(tmux_harness::WaitFor([&] { return terminal.Row(25).rfind("> MOUSE.PAS: ", 0) == 0; })) << Dump(terminal);
  EXPECT_EQ(ReadFileBytes(c.dir / "victim"), "precious\n");
  EXPECT_TRUE(fs::is_symlink(c.out / "MOUSE.PAS"));
  terminal.Keys("Escape");
  ASSERT_TRUE(terminal.WaitForText("Title : Sorting and mice")) << Dump(terminal);
  terminal.Keys("Escape");
  ASSERT_TRUE(Ended(c, "sorts.")) << Dump(terminal);
  EXPECT_EQ(ReadFileBytes(c.dir / "sorts.status"), "0\n");
  EXPECT_EQ(ReadFileBytes(c.dir / "sorts.after"), ReadFileBytes(c.dir / "sorts.before"));
  c.ExpectUnchanged();
}

}  // namespace
