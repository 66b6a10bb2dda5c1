// vreader run from a script: every screen's keys from standard input in one
// run, READER.INI found, missing, read-only or holding values out of range,
// written back and read by the next start, the packet directory chosen by
// the argument, the setting or the search, and the command line's errors.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "reader_collection.h"
#include "test_support.h"

namespace {

using reader_collection::BetaMembers;
using reader_collection::Collection;
using testing_support::ReadFileBytes;
using testing_support::RunProgram;
using testing_support::RunResult;
using testing_support::WriteFileBytes;
namespace fs = std::filesystem;

constexpr char kEsc[] = "\x1b", kDown[] = "\x1b[B", kRight[] = "\x1b[C", kF1[] = "\x1bOP", kF2[] = "\x1bOQ";
constexpr char kF3[] = "\x1bOR", kF4[] = "\x1bOS", kF5[] = "\x1b[15~", kPgDn[] = "\x1b[6~", kCtrlY[] = "\x19";
constexpr char kHome[] = "\x1b[H";

// A directory as the settings hold it: DOS form, "\\" at the end.
std::string Dos(const fs::path& path) {
  std::string text = path.string();
  for (char& c : text)
    if (c == '/') c = '\\';
  return text + "\\";
}

// Values read from READER.INI are read in capitals.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The settings file as the reader writes it.
std::string Ini(const std::string& colour, const std::string& sort, const std::string& extension,
                const std::string& extract, const std::string& printer, const std::string& packets) {
  return "COLOR=" + colour + "\r\n43/50=NO\r\nSORT=" + sort + "\r\nTEXTEXT=" + extension + "\r\nEXTRACTDIR=" +
         extract + "\r\nPRINTER=" + printer + "\r\nVESKDIR=" + packets + "\r\nVESKADDS=YES\r\n";
}

// Runs in a folder of its own, with the home directory (searched for
// READER.EXE and packets) inside the test's.
class VreaderRun : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(run_);
    setenv("HOME", c_.dir.path().c_str(), 1);
    unsetenv("VESK");
  }
  RunResult Vreader(const std::vector<std::string>& args, const std::string& keys) {
    return RunProgram(PROGRAM_VREADER, args, keys, run_);
  }

  Collection c_;
  fs::path run_ = c_.dir / "run";
  fs::path ini_ = run_ / "READER.INI";
};

TEST_F(VreaderRun, EveryScreensKeysComeFromAScript) {
  WriteFileBytes(ini_, "EXTRACTDIR=" + Dos(c_.out) + "\r\n");
  std::string keys;
  keys += std::string(kDown) + "\r";          // BETA.VSK's members
  keys += "s" + std::string(kHome) + "  ";     // sorted by author, the first two marked
  keys += "e";                                 // BSORT.PAS and WORDS.PAS
  keys += std::string("\r") + kPgDn + "f" + "words\r" + "h" + kF1 + "x" + kEsc;  // the viewer
  keys += std::string("p") + kF1 + "x" + kEsc;                                   // print, help
  keys += std::string(kF3) + "mouse\r" + "e" + kEsc;                             // found by words
  keys += std::string(kF4) + "QSORT\r" + "\r" + kEsc + kEsc;                     // found by text, read
  keys += std::string(kF2) + kRight + kDown + kDown + "\r" + kCtrlY + "txt\r" + kEsc;  // colours, extension
  keys += std::string("r") + "\r";             // README.VSK does not open
  keys += std::string("b") + "\r" + kHome + "e" + kEsc;  // BETA.VSK's first member by author as .TXT
  keys += std::string(kF5) + kF1 + "x";
  const RunResult run = Vreader({c_.packets.string()}, keys + kEsc);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadFileBytes(c_.out / "BSORT.PAS"), BetaMembers()[1].text);
  EXPECT_EQ(ReadFileBytes(c_.out / "WORDS.PAS"), BetaMembers()[3].text);
  EXPECT_EQ(ReadFileBytes(c_.out / "MOUSE.PAS"), BetaMembers()[2].text);
  EXPECT_EQ(ReadFileBytes(c_.out / "BSORT.TXT"), BetaMembers()[1].text);
  EXPECT_FALSE(fs::exists(c_.out / "QSORT.PAS"));
  // The setting is kept; the argument was this run's directory only.
  EXPECT_EQ(ReadFileBytes(ini_), Ini("GREEN", "FROM", "TXT", Upper(Dos(c_.out)), "LPT1", Dos(run_)));
  c_.ExpectUnchanged();
}

TEST_F(VreaderRun, WithoutReaderIniThePacketSearchFindsTheCollectionAndTheFileIsMade) {
  const RunResult run = Vreader({}, "\re" + std::string(kEsc) + kEsc);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The first packet the search found: ALPHA.VSK, its first member extracted here.
  EXPECT_EQ(ReadFileBytes(run_ / "0001.PAS"), "program alpha;\r\nwriteln('first');\r\n");
  EXPECT_EQ(ReadFileBytes(ini_), Ini("LIGHTGRAY", "NUMBER", "PAS", Dos(run_), "LPT1", Dos(c_.packets)));
}

TEST_F(VreaderRun, AReadOnlyReaderIniIsReadAndLeftAsItWas) {
  const std::string kept = "COLOR=BLUE\r\nSORT=DATE\r\nVESKDIR=" + c_.packets.string() + "\r\n";
  WriteFileBytes(ini_, kept);
  fs::permissions(ini_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const RunResult run = Vreader({}, std::string(kF2) + kRight + kEsc + kEsc);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(ini_), kept);
}

TEST_F(VreaderRun, ValuesOutOfRangeFallBackAndAreWrittenBackAsTheyWereTaken) {
  WriteFileBytes(ini_,
                 "[READER]\r\nCOLOR=PINK\r\nSORT=xyz\r\nTEXTEXT=VERYLONGEXT\r\nPRINTER=LPT9X\r\n43/50=MAYBE\r\n"
                 "VESKDIR=/no/such/place\r\nEXTRACTDIR=" +
                     (c_.dir / "missing").string() + "\r\nVESKADDS=PERHAPS\r\n\x1a" + "COLOR=RED\r\n");
  const RunResult run = Vreader({}, kEsc);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(ini_), Ini("CYAN", "NUMBER", "VERYLONG", Dos(run_), "LPT9", Dos(run_)));
}

TEST_F(VreaderRun, WhatOneRunKeepsTheNextStartsWith) {
  WriteFileBytes(ini_, "VESKDIR=" + Dos(c_.packets) + "\r\n");
  // Red (three steps from cyan), then the sort key pressed in BETA.VSK's member list.
  RunResult run = Vreader({}, std::string(kF2) + kRight + kRight + kRight + kEsc + kDown + "\r" + "s" + kEsc + kEsc);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string first = ReadFileBytes(ini_);
  EXPECT_NE(first.find("COLOR=RED\r\n"), std::string::npos) << first;
  EXPECT_NE(first.find("SORT=FROM\r\n"), std::string::npos) << first;
  EXPECT_EQ(first, Ini("RED", "FROM", "PAS", Dos(run_), "LPT1", Upper(Dos(c_.packets))));
  // A run that changes nothing writes back what it read (in capitals).
  run = Vreader({}, kEsc);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(ini_), Upper(first));
}

TEST_F(VreaderRun, CommandLineErrorsAndTheEndOfTheScript) {
  struct Case {
    std::vector<std::string> args;
    std::string keys;
    int exitCode;
    std::string out, err;
  } cases[] = {
      {{"--help"}, "", 0, "usage: vreader [DIR]", ""},
      {{"a", "b"}, "", 2, "", "usage: vreader [DIR]"},
      {{"-x"}, "", 2, "", "usage: vreader [DIR]"},
      {{"no-such-dir"}, "", 1, "", "vreader: no-such-dir: not a directory\n"},
      {{(c_.packets / "BETA.VSK").string()}, "", 1, "", "not a directory\n"},
      {{c_.packets.string()}, "\r", 1, "", "end of input while waiting for a key\n"},
  };
  for (const Case& c : cases) {
    const RunResult run = Vreader(c.args, c.keys);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0];
    EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << c.args[0] << ": " << run.out;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.args[0] << ": " << run.err;
  }
  c_.ExpectUnchanged();
}

}  // namespace
