// The header walk over members larger and smaller than one read: data that
// ends inside the file is accepted, data that reaches past it is refused;
// headers across read blocks, and a packet changed between two openings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/packet_engine.h"
#include "host/fault_seam.h"
#include "packet_builder.h"
#include "test_support.h"

namespace {

using namespace packet_builder;

struct Walk {
  std::vector<uint32_t> dataPositions;
  uint16_t status = 0;
};

Walk WalkFile(const std::string& path) {
  PacketEngine engine;
  engine.OpenPacket(path);
  EXPECT_EQ(engine.PacketStatus, 0);
  Walk walk;
  MemberHeader header;
  uint32_t dataPos = 0;
  engine.NextHeaderPos = engine.FirstHeaderPos;
  while (engine.ReadMemberHeader(header, dataPos)) walk.dataPositions.push_back(dataPos);
  walk.status = engine.PacketStatus;
  return walk;
}

// A member whose header claims `extra` bytes more data than it has, at the
// end of the file.
std::string Overlong(const std::string& content, uint32_t extra) {
  MemberHeader h = StoredHeader("LAST.PAS", content);
  h.packedSize += extra;
  h.headerChecksum = HeaderChecksum(h);
  return OnDisk(h) + content;
}

TEST(HeaderWalk, DataEndsInsideOrPastTheFile) {
  const std::string small = "short";
  const std::string large(5000, 'x');  // more than one read takes
  const std::string twoMembers = StoredPacket({{"A.PAS", large}, {"B.PAS", small}});
  const struct {
    const char* what;
    std::string bytes;
    std::vector<uint32_t> dataPositions;
    uint16_t status;
  } cases[] = {
      {"large then small", twoMembers, {194, 194 + 5000 + 194}, 0},
      {"small then large", StoredPacket({{"B.PAS", small}, {"A.PAS", large}}), {194, 194 + 5 + 194}, 0},
      {"large data one byte short", Overlong(large, 1), {}, status::kBadFormat},
      {"small data one byte short", Overlong(small, 1), {}, status::kBadFormat},
      {"large data exactly to the end, no end byte", Overlong(large, 0), {197}, status::kBadFormat},
  };
  for (const auto& c : cases) {
    testing_support::ScratchDir dir;
    testing_support::WriteFileBytes(dir / "P.VSK", c.bytes);
    const Walk walk = WalkFile((dir / "P.VSK").string());
    EXPECT_EQ(walk.dataPositions, c.dataPositions) << c.what;
    EXPECT_EQ(walk.status, c.status) << c.what;
  }
}

// Members of many sizes, one larger than a read block: every header is
// found, also those that straddle two blocks, with a read for many headers.
TEST(HeaderWalk, HeadersAcrossReadBlocks) {
  std::vector<std::pair<std::string, std::string>> members;
  for (int i = 0; i < 300; ++i)
    members.emplace_back("M" + std::to_string(i) + ".PAS", std::string(i == 150 ? 70000 : i * 37 % 1500, 'a' + i % 26));
  std::vector<uint32_t> expected;
  uint32_t position = 0;
  for (const auto& [name, content] : members) {
    position += static_cast<uint32_t>(OnDisk(StoredHeader(name, content)).size());
    expected.push_back(position);
    position += static_cast<uint32_t>(content.size());
  }
  testing_support::ScratchDir dir;
  testing_support::WriteFileBytes(dir / "P.VSK", StoredPacket(members));
  host::fault::Reset();
  host::fault::Arm(host::fault::Kind::Read, 0, 0);
  const Walk walk = WalkFile((dir / "P.VSK").string());
  const int reads = host::fault::Count(host::fault::Kind::Read);
  host::fault::Reset();
  EXPECT_EQ(walk.status, 0);
  EXPECT_EQ(walk.dataPositions, expected);
  EXPECT_LT(reads, 30) << "a read per header";
}

// Reopening the packet reads it afresh: nothing of the file it had before
// is taken for the new one of the same name.
TEST(HeaderWalk, ReopenedPacketIsReadAfresh) {
  testing_support::ScratchDir dir;
  const std::string path = (dir / "P.VSK").string();
  testing_support::WriteFileBytes(path, StoredPacket({{"A.PAS", "first"}, {"B.PAS", "second"}}));
  PacketEngine engine;
  MemberHeader header;
  uint32_t dataPos = 0;
  engine.OpenPacket(path);
  engine.NextHeaderPos = engine.FirstHeaderPos;
  ASSERT_TRUE(engine.ReadMemberHeader(header, dataPos));
  testing_support::WriteFileBytes(path, StoredPacket({{"LONGER.PAS", "changed"}}));
  engine.OpenPacket(path);
  engine.NextHeaderPos = engine.FirstHeaderPos;
  ASSERT_TRUE(engine.ReadMemberHeader(header, dataPos));
  EXPECT_EQ(header.fileName.Str(), "LONGER.PAS");
  EXPECT_EQ(header.packedSize, 7u);
  EXPECT_FALSE(engine.ReadMemberHeader(header, dataPos));
  EXPECT_EQ(engine.PacketStatus, 0);
  engine.ClosePacket();
  engine.NextHeaderPos = engine.FirstHeaderPos;
  EXPECT_FALSE(engine.ReadMemberHeader(header, dataPos));
  EXPECT_EQ(engine.PacketStatus, status::kInvalidHandle);
}

}  // namespace
