// WriteBehind: writes and copies land in the order given, from the output's
// position on, with its thread and without one; a failed job ends the jobs.
#include "host/write_behind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/fault_seam.h"
#include "test_support.h"

namespace {

using host::DosFile;
using host::OpenMode;
using host::WriteBehind;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace fault = host::fault;

// A long copy gets the thread, a short one runs in the caller's.
constexpr int64_t kLongCopy = int64_t{1} << 30;
constexpr int64_t kShortCopy = 0;

std::string Pattern(size_t length, char seed) {
  std::string bytes(length, '\0');
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(seed + i % 251);
  return bytes;
}

// Fills the next block with `bytes` and queues them; false without blocks.
bool WriteThroughBlock(WriteBehind& writer, const std::string& bytes) {
  uint8_t* block = writer.NextBlock();
  if (block == nullptr) return false;
  std::copy(bytes.begin(), bytes.end(), block);
  writer.Write(block, bytes.size());
  return true;
}

class WriteBehindTest : public ::testing::TestWithParam<int64_t> {
 protected:
  void TearDown() override { fault::Reset(); }
};

// Blocks are filled while earlier ones are still queued, so a block handed
// out again too early would show as wrong bytes.
TEST_P(WriteBehindTest, WritesAndCopiesLandInOrderAfterWhatTheOutputHeld) {
  ScratchDir dir;
  const std::string source = Pattern(3 * WriteBehind::kBlockBytes + 17, 'a');
  WriteFileBytes(dir / "S.DAT", source);
  DosFile from, output;
  ASSERT_EQ(from.Open((dir / "S.DAT").string(), OpenMode::ReadOnly), status::kOk);
  ASSERT_EQ(output.Create((dir / "O.DAT").string()), status::kOk);
  ASSERT_EQ(output.Write("lead", 4), status::kOk);
  std::string expected = "lead";
  std::vector<std::string> blocks;
  for (int round = 0; round < 12; ++round)
    blocks.push_back(Pattern(WriteBehind::kBlockBytes - round, static_cast<char>('A' + round)));
  {
    WriteBehind writer(output, GetParam());
    for (int round = 0; round < 12; ++round) {
      // A long copy first keeps the thread busy while blocks are filled behind it.
      if (round % 4 == 0) {
        writer.Copy(from, round, source.size() - round);
        expected += source.substr(round);
      }
      ASSERT_TRUE(WriteThroughBlock(writer, blocks[round]));
      expected += blocks[round];
      if (round % 5 == 2) {
        const std::string own = "own bytes " + std::to_string(round);
        writer.Write(reinterpret_cast<const uint8_t*>(own.data()), own.size());
        expected += own;
      }
    }
    EXPECT_EQ(writer.Finish(), status::kOk);
  }
  output.Close();
  EXPECT_TRUE(ReadFileBytes(dir / "O.DAT") == expected);
}

TEST_P(WriteBehindTest, AFailedWriteIsTheResultAndNoLaterJobRuns) {
  ScratchDir dir;
  DosFile output;
  ASSERT_EQ(output.Create((dir / "O.DAT").string()), status::kOk);
  const std::string block = Pattern(1000, 'x');
  fault::Arm(fault::Kind::Write, 3, status::kDiskWriteError);
  WriteBehind writer(output, GetParam());
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(WriteThroughBlock(writer, block));
  EXPECT_EQ(writer.Finish(), status::kDiskWriteError);
  EXPECT_EQ(fault::Count(fault::Kind::Write), 3);
  output.Close();
  EXPECT_EQ(ReadFileBytes(dir / "O.DAT"), block + block);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutItsThread, WriteBehindTest, ::testing::Values(kLongCopy, kShortCopy),
                         [](const auto& info) { return info.param == kLongCopy ? "Thread" : "Alone"; });

}  // namespace
