// vview run as a program with scripted keys: Esc ends it with 0; a missing
// file, no argument, a file too large for the index and the end of the keys end it with 1.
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

TEST_F(Vview, UnreadableFilesAndMissingArguments) {
  const auto missing = RunProgram(PROGRAM_VVIEW, {"missing.txt"}, "\x1b", dir_.path());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "vview: missing.txt: File not found.\n");
  const auto none = RunProgram(PROGRAM_VVIEW, {}, "", dir_.path());
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.err, "usage: vview FILE\n");
}

TEST_F(Vview, FileBeyondTheIndexEndsWithNotEnoughMemory) {
  // Sparse: refused from its size before anything is read.
  testing_support::WriteFileBytes(dir_ / "huge.txt", "");
  std::filesystem::resize_file(dir_ / "huge.txt", 8191ull * 8192);
  const auto run = RunProgram(PROGRAM_VVIEW, {"huge.txt"}, "k", dir_.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "Not enough memory.\r\n");
}

TEST_F(Vview, EndOfTheKeysBeforeEsc) {
  testing_support::WriteFileBytes(dir_ / "notes.txt", "text\r\n");
  const auto run = RunProgram(PROGRAM_VVIEW, {"notes.txt"}, "X", dir_.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "end of input while waiting for a key\n");
}

}  // namespace
