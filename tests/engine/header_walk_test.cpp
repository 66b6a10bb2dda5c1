// The header walk over members larger and smaller than one read: data that
// ends inside the file is accepted, data that reaches past it is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/packet_engine.h"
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

}  // namespace
