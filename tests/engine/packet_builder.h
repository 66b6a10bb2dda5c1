// Test helper: builds packet bytes member by member from raw data, so tests
// can make exact, hostile or truncated packets without the writer.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/crc16.h"
#include "engine/packet_format.h"

namespace packet_builder {

inline uint16_t Crc(const std::string& content) {
  return Crc16Update(0, reinterpret_cast<const uint8_t*>(content.data()), content.size());
}

// A consistent header for `name` with `data` stored as given.
inline MemberHeader Header(const std::string& name, char methodDigit, const std::string& data, uint32_t unpackedSize,
                           uint16_t crc) {
  MemberHeader h;
  h.headerSize = static_cast<uint8_t>(packet::kHeaderSizeBase + name.size());
  h.method = {'-', 'v', 'k', methodDigit, '-'};
  h.packedSize = static_cast<uint32_t>(data.size());
  h.unpackedSize = unpackedSize;
  h.time = 0x6000;  // 12:00:00
  h.date = 0x1C21;  // 1 January 1994
  h.fileName.Assign(name);
  h.crc16 = crc;
  h.headerChecksum = HeaderChecksum(h);
  return h;
}

inline MemberHeader StoredHeader(const std::string& name, const std::string& content) {
  return Header(name, '0', content, static_cast<uint32_t>(content.size()), Crc(content));
}

inline std::string OnDisk(const MemberHeader& header) {
  std::array<uint8_t, 257> bytes{};
  const size_t n = EncodeOnDiskHeader(header, bytes);
  return std::string(reinterpret_cast<const char*>(bytes.data()), n);
}

inline std::string Member(const MemberHeader& header, const std::string& data) { return OnDisk(header) + data; }

inline std::string Title(const std::string& text, int16_t count) {
  TitleRecord title = DefaultTitle();
  title.title.Assign(text);
  title.memberCount = count;
  const TitleRecordBytes bytes = EncodeTitle(title);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A packet of stored members, the end byte and one title record.
inline std::string StoredPacket(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string bytes;
  for (const auto& [name, content] : members) bytes += Member(StoredHeader(name, content), content);
  return bytes + std::string(1, '\0') + Title("TEST", static_cast<int16_t>(members.size()));
}

}  // namespace packet_builder
