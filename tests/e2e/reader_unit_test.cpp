// The reader unit in a built program: READER.INI is read at start-up and
// written at exit only when the program's name holds "READ" in capitals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "test_support.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::RunProgram;
using testing_support::WriteFileBytes;

// The values differ from the defaults, and from the form the unit writes, so both reading and
// rewriting can be seen.
const std::string kIni = "[READER]\r\nTEXTEXT=*.TXT\r\ncolor=blue\r\n";

class ReaderUnitRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps a setting in the caller's environment from influencing the colour that the program
    // reports.
    unsetenv("NO_COLOR");
    std::filesystem::create_directory(dir_ / "run");
    WriteFileBytes(dir_ / "run" / "READER.INI", kIni);
  }
  testing_support::ScratchDir dir_;
};

TEST_F(ReaderUnitRun, UnderANameWithoutReadTheFileIsNeitherReadNorWritten) {
  std::filesystem::last_write_time(dir_ / "run" / "READER.INI",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  const auto before = std::filesystem::last_write_time(dir_ / "run" / "READER.INI");
  const auto run = RunProgram(PROGRAM_SETTINGS_UNIT, {}, "", dir_ / "run");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "COLOR=LIGHTGRAY\nTEXTEXT=PAS\nPRINTER=LPT1\nBUFFER=64000\n");
  EXPECT_EQ(ReadFileBytes(dir_ / "run" / "READER.INI"), kIni);
  EXPECT_EQ(std::filesystem::last_write_time(dir_ / "run" / "READER.INI"), before);
}

TEST_F(ReaderUnitRun, UnderANameWithReadTheFileIsReadThenWrittenBack) {
  std::filesystem::create_symlink(PROGRAM_SETTINGS_UNIT, dir_ / "READER");
  const auto run = RunProgram((dir_ / "READER").string(), {}, "", dir_ / "run");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The extension is cleaned after loading: *.TXT becomes TXT.
  EXPECT_EQ(run.out, "COLOR=BLUE\nTEXTEXT=TXT\nPRINTER=LPT1\nBUFFER=64000\n");
  const std::string here = (dir_ / "run").string();
  std::string dosHere;
  for (char ch : here) dosHere += ch == '/' ? '\\' : ch;
  EXPECT_EQ(ReadFileBytes(dir_ / "run" / "READER.INI"),
            "COLOR=BLUE\r\n43/50=NO\r\nSORT=NUMBER\r\nTEXTEXT=TXT\r\nEXTRACTDIR=" + dosHere +
                "\\\r\nPRINTER=LPT1\r\nVESKDIR=" + dosHere + "\\\r\nVESKADDS=YES\r\n");
}

// The name is seen in capitals, as DOS reports it; a folder on the way counts for nothing.
TEST_F(ReaderUnitRun, OnlyTheProgramsOwnNameCounts) {
  struct Case {
    std::string link;
    bool reads;
  };
  std::filesystem::create_directory(dir_ / "READ");
  for (const Case& c : {Case{"vreader", true}, Case{"Reader2", true}, Case{"READ/unit", false}}) {
    std::filesystem::create_symlink(PROGRAM_SETTINGS_UNIT, dir_ / c.link);
    const auto run = RunProgram((dir_ / c.link).string(), {}, "", dir_ / "run");
    EXPECT_EQ(run.exitCode, 0) << c.link << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.reads ? "COLOR=BLUE" : "COLOR=LIGHTGRAY") << c.link;
    EXPECT_EQ(ReadFileBytes(dir_ / "run" / "READER.INI") == kIni, !c.reads) << c.link;
    WriteFileBytes(dir_ / "run" / "READER.INI", kIni);
  }
}

}  // namespace
