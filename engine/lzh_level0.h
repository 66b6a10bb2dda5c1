// LZH level-0 headers, read and written field by field at one set of named
// offsets: the legacy archives that wrap old packets, and vsk's exports.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/short_string.h"

namespace level0 {
constexpr size_t kFixedHeaderBytes = 22;  // through the name length byte
constexpr size_t kHeaderSizeBase = 22;    // size byte = 22 + name length
constexpr size_t kHeaderOverhead = 24;    // on-disk header bytes besides the name
constexpr size_t kSearchBytes = 2048;
constexpr uint8_t kEndByte = 0;
namespace off {
constexpr size_t kHeaderSize = 0, kChecksum = 1, kMethod = 2, kPackedSize = 7, kUnpackedSize = 11, kTime = 15,
                 kDate = 17, kAttribute = 19, kLevel = 20, kNameLength = 21, kName = 22;
}  // namespace off
}  // namespace level0

struct Level0Header {
  uint8_t headerSize = 0;
  uint8_t headerChecksum = 0;
  std::array<char, 5> method{};  // "-lh0-" or "-lh1-"
  uint32_t packedSize = 0;
  uint32_t unpackedSize = 0;
  uint16_t time = 0;
  uint16_t date = 0;
  uint8_t attribute = 0;
  uint8_t level = 0;
  ShortString<79> fileName;
  uint16_t crc16 = 0;
};

// The header whose fixed part, name and CRC-16 stand at `bytes` (the name
// as long as its length byte says; the caller has checked it fits).
Level0Header DecodeLevel0Header(const uint8_t* bytes);
// The sum mod 256 the checksum byte must hold: the header's bytes from the
// method through the CRC-16 after a name of `nameLength` bytes.
uint8_t Level0Checksum(const uint8_t* bytes, size_t nameLength);
// The header's bytes, with its size byte and checksum made for its name.
std::string EncodeLevel0Header(const Level0Header& header);
