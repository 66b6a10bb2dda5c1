// CRC-16 and content identifier vectors, and the system's message table.
#include <gtest/gtest.h>

#include <string>

#include "engine/content_id.h"
#include "engine/crc16.h"
#include "engine/packet_messages.h"

namespace {

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(Checksums, KnownVectors) {
  struct Case {
    std::string content;
    uint16_t crc16;
    // Zero marks a row whose identifier isn't compared. The others are the standard CRC-32 without
    // its final inversion: "abc" has CRC-32 352441C2, whose complement is CADBBE3D, and empty
    // input leaves the start value FFFFFFFF.
    uint32_t contentId;
  } cases[] = {
      {"", 0x0000, 0xFFFFFFFF},
      {"abc", 0x9738, 0xCADBBE3D},
      {std::string(20, 'a'), 0x675E, 0},
      {"hello hello hello", 0x1426, 0},
      {"123456789", 0xBB3D, 0xCBF43926u ^ 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Crc16Update(0, Bytes(c.content), c.content.size()), c.crc16) << c.content;
    if (c.contentId != 0) {
      EXPECT_EQ(ContentId(Bytes(c.content), c.content.size()), c.contentId) << c.content;
    }
  }
}

TEST(Checksums, ContinueAcrossBlocks) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  const uint16_t whole = Crc16Update(0, Bytes(text), text.size());
  // The inner result is the seed of the outer call, so a CRC taken over 10 bytes and then the
  // other 33 must equal the one over all 43.
  const uint16_t split = Crc16Update(Crc16Update(0, Bytes(text), 10), Bytes(text) + 10, text.size() - 10);
  EXPECT_EQ(split, whole);
  EXPECT_EQ(ContentIdUpdate(ContentIdUpdate(kContentIdStart, Bytes(text), 7), Bytes(text) + 7, text.size() - 7),
            ContentId(Bytes(text), text.size()));
}

TEST(PacketMessages, LookedUpModuloTenThousand) {
  EXPECT_EQ(PacketMessage(0), "Ok");
  EXPECT_EQ(PacketMessage(2), "File not found");
  EXPECT_EQ(PacketMessage(152), "Drive is not ready");
  // The lookup drops the ten thousands: 19906 finds the text of 9906.
  EXPECT_EQ(PacketMessage(19906), "No matching files in protocol transmit");
  EXPECT_EQ(PacketMessage(19962), "Bad CRC, file is probably corrupted");
  EXPECT_EQ(PacketMessage(9963), PacketMessage(19963));
  EXPECT_EQ(PacketMessage(2926), "User aborted while waiting");
  EXPECT_EQ(PacketMessage(9967), "Unknown error code 9967");
  // The fallback text prints the code as passed in, not its remainder 9967.
  EXPECT_EQ(PacketMessage(19967), "Unknown error code 19967");
}

}  // namespace
