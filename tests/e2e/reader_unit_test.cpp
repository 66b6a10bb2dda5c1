// The reader unit in a built program: READER.INI is read at start-up and
// written at exit only when the program's name contains "READ".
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
  // Set an hour back, so that even a rewrite with identical bytes would show as a newer time.
  std::filesystem::last_write_time(dir_ / "run" / "READER.INI",
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  // Read back instead of reusing the value set, since the file system may store times more
  // coarsely.
  const auto before = std::filesystem::last_write_time(dir_ / "run" / "READER.INI");
  const auto run = RunProgram(PROGRAM_READER_UNIT, {}, "", dir_ / "run");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // These are the defaults: neither blue nor TXT from the file appears.
  EXPECT_EQ(run.out, "COLOR=LIGHTGRAY\nTEXTEXT=PAS\nPRINTER=LPT1\nBUFFER=64000\n");
  EXPECT_EQ(ReadFileBytes(dir_ / "run" / "READER.INI"), kIni);
  EXPECT_EQ(std::filesystem::last_write_time(dir_ / "run" / "READER.INI"), before);
}

TEST_F(ReaderUnitRun, UnderANameWithReadTheFileIsReadThenWrittenBack) {
  // The same program under another name: only the link's name brings in READ.
  std::filesystem::create_symlink(PROGRAM_READER_UNIT, dir_ / "READER");
  const auto run = RunProgram((dir_ / "READER").string(), {}, "", dir_ / "run");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The extension is cleaned after loading: *.TXT becomes TXT.
  EXPECT_EQ(run.out, "COLOR=BLUE\nTEXTEXT=TXT\nPRINTER=LPT1\nBUFFER=64000\n");
  const std::string here = (dir_ / "run").string();
  std::string dosHere;
  // The file holds directories with backslashes and a closing one: /tmp/x/run is expected as
  // \tmp\x\run\.
  for (char ch : here) dosHere += ch == '/' ? '\\' : ch;
  EXPECT_EQ(ReadFileBytes(dir_ / "run" / "READER.INI"),
            "COLOR=BLUE\r\n43/50=NO\r\nSORT=NUMBER\r\nTEXTEXT=TXT\r\nEXTRACTDIR=" + dosHere +
                "\\\r\nPRINTER=LPT1\r\nVESKDIR=" + dosHere + "\\\r\nVESKADDS=YES\r\n");
}

}  // namespace
