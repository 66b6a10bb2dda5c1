// DosFile reads at a position and range copies between files: positions
// left alone, short sources reported, the buffered fallback, fault steps.
#include <gtest/gtest.h>

#include <string>

#include "host/dos_file.h"
#include "host/fault_seam.h"
#include "test_support.h"

namespace {

using host::DosFile;
using host::OpenMode;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
namespace fault = host::fault;

int64_t PositionOf(const DosFile& file) {
  int64_t position = -1;
  EXPECT_EQ(file.Position(position), status::kOk);
  return position;
}

TEST(DosFileRanges, ReadAtLeavesThePositionAndStopsAtTheEnd) {
  ScratchDir dir;
  WriteFileBytes(dir / "S.DAT", "0123456789");
  DosFile file;
  ASSERT_EQ(file.Open((dir / "S.DAT").string(), OpenMode::ReadOnly), status::kOk);
  ASSERT_EQ(file.Seek(3), status::kOk);
  char bytes[8] = {};
  size_t got = 0;
  EXPECT_EQ(file.ReadAt(6, bytes, sizeof bytes, got), status::kOk);
  EXPECT_EQ(std::string(bytes, got), "6789");
  EXPECT_EQ(PositionOf(file), 3);
  EXPECT_EQ(file.ReadAt(20, bytes, sizeof bytes, got), status::kOk);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(file.ReadAt(-1, bytes, sizeof bytes, got), status::kInvalidFunction);
}

TEST(DosFileRanges, CopyAppendsAtTheTargetPositionOrReportsAShortSource) {
  ScratchDir dir;
  WriteFileBytes(dir / "S.DAT", "0123456789");
  DosFile source, target;
  ASSERT_EQ(source.Open((dir / "S.DAT").string(), OpenMode::ReadOnly), status::kOk);
  ASSERT_EQ(target.Create((dir / "T.DAT").string()), status::kOk);
  ASSERT_EQ(target.Write("ab", 2), status::kOk);
  ASSERT_EQ(source.Seek(1), status::kOk);
  EXPECT_EQ(source.CopyRangeTo(target, 4, 3), status::kOk);
  EXPECT_EQ(PositionOf(source), 1);
  EXPECT_EQ(PositionOf(target), 5);
  ASSERT_EQ(target.Write("z", 1), status::kOk);
  EXPECT_EQ(source.CopyRangeTo(target, 8, 5), status::kDiskReadError);
  target.Close();
  // The bytes that were there are copied before the short source is noticed.
  EXPECT_EQ(ReadFileBytes(dir / "T.DAT"), "ab456z89");
}

// The kernel refuses overlapping copies within one file: the same bytes
// must still arrive through the buffered path.
TEST(DosFileRanges, OverlappingCopyInOneFileGoesThroughABuffer) {
  ScratchDir dir;
  WriteFileBytes(dir / "S.DAT", "ABCDEFGH");
  DosFile source, target;
  ASSERT_EQ(source.Open((dir / "S.DAT").string(), OpenMode::ReadOnly), status::kOk);
  ASSERT_EQ(target.Open((dir / "S.DAT").string(), OpenMode::ReadWrite), status::kOk);
  ASSERT_EQ(target.Seek(4), status::kOk);
  EXPECT_EQ(source.CopyRangeTo(target, 2, 6), status::kOk);
  target.Close();
  EXPECT_EQ(ReadFileBytes(dir / "S.DAT"), "ABCDCDEFGH");
}

// Each chunk of a long copy is one read and one write for the fault seam,
// and a failed step leaves only the chunks before it in the target.
TEST(DosFileRanges, EveryChunkOfALongCopyCanFail) {
  ScratchDir dir;
  const size_t chunk = 1024 * 1024;
  std::string data(3 * chunk - 100, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 % 251);
  WriteFileBytes(dir / "S.DAT", data);
  DosFile source;
  ASSERT_EQ(source.Open((dir / "S.DAT").string(), OpenMode::ReadOnly), status::kOk);
  const struct {
    fault::Kind kind;
    int nth;
    host::DosError error;
    size_t copied;
  } cases[] = {
      {fault::Kind::Read, 0, 0, data.size()},
      {fault::Kind::Read, 1, status::kDiskReadError, 0},
      {fault::Kind::Write, 2, status::kDiskWriteError, chunk},
      {fault::Kind::Read, 3, status::kDiskReadError, 2 * chunk},
  };
  for (const auto& c : cases) {
    DosFile target;
    ASSERT_EQ(target.Create((dir / "T.DAT").string()), status::kOk);
    fault::Reset();
    fault::Arm(c.kind, c.nth, c.error);
    EXPECT_EQ(source.CopyRangeTo(target, 0, data.size()), c.error) << c.nth;
    if (c.nth == 0) {
      EXPECT_EQ(fault::Count(c.kind), 3);
    }
    fault::Reset();
    target.Close();
    EXPECT_TRUE(ReadFileBytes(dir / "T.DAT") == data.substr(0, c.copied)) << c.nth;
  }
}

}  // namespace
