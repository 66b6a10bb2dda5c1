// vview run as a program with scripted keys: Esc ends it with 0; a missing
// file, a directory, a file too large for the index and the end of the keys
// end it with 1 and a line on standard error; a wrong call is a usage error.
#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"

using testing_support::RunProgram;

namespace {

class Vview : public ::testing::Test {
 protected:
  testing_support::ScratchDir dir_;
};

TEST_F(Vview, EscEndsTheViewWithExitCodeZero) {
  std::string text;
  for (int n = 1; n <= 200; ++n) text += "line " + std::to_string(n) + "\r\n";
  testing_support::WriteFileBytes(dir_ / "notes.txt", text);
  // Paging, a search, help and a play on the way to Esc.
  const auto run = RunProgram(PROGRAM_VVIEW, {"notes.txt"},
                              "\x1b[6~Fline 150\r\x1bOPkA\x1b[HT.\x1b", dir_.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

TEST_F(Vview, UnreadableFilesDirectoriesAndUsage) {
  const auto missing = RunProgram(PROGRAM_VVIEW, {"missing.txt"}, "\x1b", dir_.path());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "vview: missing.txt: File not found.\n");
  std::filesystem::create_directory(dir_ / "notes");
  const auto directory = RunProgram(PROGRAM_VVIEW, {"notes"}, "\x1b", dir_.path());
  EXPECT_EQ(directory.exitCode, 1);
  EXPECT_EQ(directory.err, "vview: notes: is a directory\n");
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"a.txt", "b.txt"}}) {
    const auto wrong = RunProgram(PROGRAM_VVIEW, args, "", dir_.path());
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_EQ(wrong.err.rfind("usage: vview FILE\n", 0), 0u) << wrong.err;
  }
  for (const char* help : {"--help", "-h"}) {
    const auto asked = RunProgram(PROGRAM_VVIEW, {help}, "", dir_.path());
    EXPECT_EQ(asked.exitCode, 0) << help;
    EXPECT_EQ(asked.out.rfind("usage: vview FILE\n", 0), 0u) << asked.out;
    EXPECT_EQ(asked.err, "");
  }
}

TEST_F(Vview, FileBeyondTheIndexEndsWithNotEnoughMemory) {
  // Sparse: refused from its size before anything is read.
  testing_support::WriteFileBytes(dir_ / "huge.txt", "");
  std::filesystem::resize_file(dir_ / "huge.txt", 8191ull * 8192);
  const auto run = RunProgram(PROGRAM_VVIEW, {"huge.txt"}, "k", dir_.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "vview: huge.txt: Not enough memory.\n");
}

TEST_F(Vview, EndOfTheKeysBeforeEsc) {
  testing_support::WriteFileBytes(dir_ / "notes.txt", "text\r\n");
  const auto run = RunProgram(PROGRAM_VVIEW, {"notes.txt"}, "X", dir_.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "end of input while waiting for a key\n");
}

}  // namespace
