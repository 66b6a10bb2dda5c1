// CRC-16 and content identifier vectors, both ways of the CRC-16, and the
// system's message table.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/content_id.h"
#include "engine/crc16.h"
#include "engine/packet_messages.h"
#include "host/cpu_features.h"

namespace {

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(Checksums, KnownVectors) {
  struct Case {
    std::string content;
    uint16_t crc16;
    uint32_t contentId;
  } cases[] = {
      {"", 0x0000, 0xFFFFFFFF},
      {"abc", 0x9738, 0xCADBBE3D},
      {std::string(20, 'a'), 0x675E, 0},
      {"hello hello hello", 0x1426, 0},
      {"123456789", 0xBB3D, 0xCBF43926u ^ 0xFFFFFFFFu},
  };
  // The identifier is the CRC-32 register without its final inversion: the empty text leaves
  // 0xFFFFFFFF, and 123456789 gives 0xCBF43926 inverted, 0x340BC6D9.
  for (const Case& c : cases) {
    EXPECT_EQ(Crc16Update(0, Bytes(c.content), c.content.size()), c.crc16) << c.content;
    // A 0 in the table marks a case without an expected identifier, so only its CRC-16 is checked.
    if (c.contentId != 0) {
      EXPECT_EQ(ContentId(Bytes(c.content), c.content.size()), c.contentId) << c.content;
    }
  }
}

TEST(Checksums, ContinueAcrossBlocks) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  const uint16_t whole = Crc16Update(0, Bytes(text), text.size());
  // The returned register is all that carries over, so 43 characters taken as 10 and 33 must give
  // what one call gives.
  const uint16_t split = Crc16Update(Crc16Update(0, Bytes(text), 10), Bytes(text) + 10, text.size() - 10);
  EXPECT_EQ(split, whole);
  EXPECT_EQ(ContentIdUpdate(ContentIdUpdate(kContentIdStart, Bytes(text), 7), Bytes(text) + 7, text.size() - 7),
            ContentId(Bytes(text), text.size()));
}

// The register a bit at a time, as the polynomial defines it.
uint16_t BitwiseCrc16(uint16_t crc, const uint8_t* bytes, size_t count) {
  // The low bit leaves first, and each 1 that drops out folds in 0xA001. From 0, the byte 0x01
  // takes the register through 0xA001, 0xF001 and 0xD801 to 0xC0C1 after eight shifts.
  for (size_t i = 0; i < count; i++) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; bit++) crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

TEST(Checksums, TableAndCarryLessMultiplyAgreeWithTheDefinition) {
  // Every length up to a few folds, from several places and start values,
  // then long runs that take the four-lane loop many times.
  std::mt19937 random(16);
  std::string data(1 << 20, '\0');
  for (char& c : data) c = static_cast<char>(random());
  using Way = uint16_t (*)(uint16_t, const uint8_t*, size_t);
  std::vector<std::pair<const char*, Way>> ways = {{"table", Crc16UpdateByTable}, {"dispatched", Crc16Update}};
  // Added only where the processor has the instruction; elsewhere the call could end the test
  // program.
  if (host::Cpu().clmul) ways.push_back({"clmul", Crc16UpdateByClmul});
  for (const auto& [name, way] : ways) {
    for (size_t length = 0; length <= 300; length++) {
      for (size_t offset : {0, 1, 7}) {
        // The odd factor gives each length its own start value at a given offset: length 2 at
        // offset 1 makes 0x13C6F, cut to 0x3C6F.
        const uint16_t start = static_cast<uint16_t>(length * 0x9E37 + offset);
        const uint8_t* p = Bytes(data) + offset;
        ASSERT_EQ(way(start, p, length), BitwiseCrc16(start, p, length)) << name << " length " << length;
      }
    }
    // Reading starts 3 bytes in, so the longest run ends exactly on the last byte of the data.
    for (size_t length : {size_t{4096}, size_t{65536 + 13}, data.size() - 3})
      EXPECT_EQ(way(0x1234, Bytes(data) + 3, length), BitwiseCrc16(0x1234, Bytes(data) + 3, length)) << name;
  }
  if (!host::Cpu().clmul) GTEST_SKIP() << "no carry-less multiply on this processor: the table way alone was tested";
}

// The register taken eight bytes a step is the register taken bit by bit,
// for every length and wherever a text is split.
TEST(Checksums, ContentIdIsTheBitwiseRegisterAtEveryLengthAndSplit) {
  std::string text;
  // As 7919 is odd, the first 256 steps give every byte value once, starting 13, 252, so bytes
  // above 0x7F are covered.
  for (int i = 0; i < 300; ++i) text += static_cast<char>((i * 7919 + 13) % 256);
  auto bitwise = [](uint32_t reg, const std::string& bytes) {
    for (const char c : bytes) {
      // Without the cast, a signed char such as 0xFC would be sign-extended and flip the upper 24
      // bits too.
      reg ^= static_cast<uint8_t>(c);
      for (int bit = 0; bit < 8; ++bit) reg = (reg & 1) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
    }
    return reg;
  };
  // Steps of 7 reach every remainder by 8, and a split at a third tests uneven parts: 14 bytes go
  // as 4 and 10.
  for (size_t length = 0; length <= text.size(); length += 7) {
    const std::string part = text.substr(0, length);
    EXPECT_EQ(ContentId(Bytes(part), part.size()), bitwise(kContentIdStart, part)) << length;
    const size_t split = length / 3;
    EXPECT_EQ(ContentIdUpdate(ContentIdUpdate(kContentIdStart, Bytes(part), split), Bytes(part) + split,
                              part.size() - split),
              bitwise(kContentIdStart, part))
        << length;
  }
}

TEST(PacketMessages, LookedUpModuloTenThousand) {
  EXPECT_EQ(PacketMessage(0), "Ok");
  EXPECT_EQ(PacketMessage(2), "File not found");
  EXPECT_EQ(PacketMessage(152), "Drive is not ready");
  EXPECT_EQ(PacketMessage(19906), "No matching files in protocol transmit");
  EXPECT_EQ(PacketMessage(19962), "Bad CRC, file is probably corrupted");
  EXPECT_EQ(PacketMessage(9963), PacketMessage(19963));
  EXPECT_EQ(PacketMessage(2926), "User aborted while waiting");
  // The lookup uses the last four digits, but an unknown code is quoted as it was passed, so 9967
  // and 19967 get different texts.
  EXPECT_EQ(PacketMessage(9967), "Unknown error code 9967");
  EXPECT_EQ(PacketMessage(19967), "Unknown error code 19967");
}

}  // namespace
