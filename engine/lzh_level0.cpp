// Level-0 header fields decoded and encoded little-endian at their offsets.
#include "engine/lzh_level0.h"

#include <algorithm>
#include <string_view>

#include "engine/little_endian.h"

using namespace level0;

Level0Header DecodeLevel0Header(const uint8_t* bytes) {
  Level0Header header;
  const size_t nameLength = bytes[off::kNameLength];
  header.headerSize = bytes[off::kHeaderSize];
  header.headerChecksum = bytes[off::kChecksum];
  std::copy_n(bytes + off::kMethod, header.method.size(), header.method.begin());
  header.packedSize = GetLe32(bytes + off::kPackedSize);
  header.unpackedSize = GetLe32(bytes + off::kUnpackedSize);
  header.time = GetLe16(bytes + off::kTime);
  header.date = GetLe16(bytes + off::kDate);
  header.attribute = bytes[off::kAttribute];
  header.level = bytes[off::kLevel];
  header.fileName.Assign(std::string_view(reinterpret_cast<const char*>(bytes + off::kName), nameLength));
  // The CRC-16 follows the name, so its place moves with the length byte: after an 8-byte name it
  // stands at offset 30.
  header.crc16 = GetLe16(bytes + off::kName + nameLength);
  return header;
}

uint8_t Level0Checksum(const uint8_t* bytes, size_t nameLength) {
  uint8_t sum = 0;
  // Starts past the size and checksum bytes, so the sum does not depend on either; an 8-byte name
  // sums offsets 2 to 31. The cast wraps it, 250 + 10 giving 4.
  for (size_t i = off::kMethod; i < kHeaderOverhead + nameLength; i++) sum = static_cast<uint8_t>(sum + bytes[i]);
  return sum;
}

std::string EncodeLevel0Header(const Level0Header& header) {
  const std::string name = header.fileName.Str();
  std::string encoded(kHeaderOverhead + name.size(), '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(encoded.data());
  // Made from the name, ignoring `header.headerSize`. It leaves out the size and checksum bytes
  // themselves: an 8-byte name gives 30 in a header of 32 bytes. With names of at most 79 bytes
  // the value fits a byte.
  bytes[off::kHeaderSize] = static_cast<uint8_t>(kHeaderSizeBase + name.size());
  std::copy(header.method.begin(), header.method.end(), bytes + off::kMethod);
  PutLe32(bytes + off::kPackedSize, header.packedSize);
  PutLe32(bytes + off::kUnpackedSize, header.unpackedSize);
  PutLe16(bytes + off::kTime, header.time);
  PutLe16(bytes + off::kDate, header.date);
  bytes[off::kAttribute] = header.attribute;
  bytes[off::kLevel] = header.level;
  bytes[off::kNameLength] = static_cast<uint8_t>(name.size());
  std::copy(name.begin(), name.end(), bytes + off::kName);
  PutLe16(bytes + off::kName + name.size(), header.crc16);
  // Must come last, since the sum covers the fields, name and CRC-16 written above;
  // `header.headerChecksum` is not used.
  bytes[off::kChecksum] = Level0Checksum(bytes, name.size());
  return encoded;
}
