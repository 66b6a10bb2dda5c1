// Level-0 header bytes: size byte 22 + n, checksum over the rest, then the
// fixed fields little-endian, the name and the CRC-16.
#include "tools/vsk/lzh_level0.h"

#include <string_view>

#include "engine/little_endian.h"

namespace vsk {
namespace {

// One row per packet method that LZH tools read under a name of their own.
struct MethodPair {
  std::string_view packet, lzh;
};
constexpr MethodPair kMethods[] = {{"-vk0-", "-lh0-"}, {"-vk1-", "-lh1-"}};

}  // namespace

const char* LzhMethodOf(const MemberHeader& member) {
  const std::string_view method(member.method.data(), member.method.size());
  for (const MethodPair& pair : kMethods)
    if (pair.packet == method) return pair.lzh.data();
  return nullptr;
}

std::string Level0Header(const MemberHeader& member) {
  const std::string name = member.fileName.Str();
  std::string h(24 + name.size(), '\0');
  auto* bytes = reinterpret_cast<uint8_t*>(h.data());
  bytes[0] = static_cast<uint8_t>(22 + name.size());
  h.replace(2, 5, LzhMethodOf(member));
  PutLe32(bytes + 7, member.packedSize);
  PutLe32(bytes + 11, member.unpackedSize);
  PutLe16(bytes + 15, member.time);
  PutLe16(bytes + 17, member.date);
  bytes[19] = kLzhAttribute;
  bytes[20] = 0;  // header level
  bytes[21] = static_cast<uint8_t>(name.size());
  h.replace(22, name.size(), name);
  PutLe16(bytes + 22 + name.size(), member.crc16);
  uint8_t sum = 0;
  for (size_t i = 2; i < h.size(); ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
  bytes[1] = sum;
  return h;
}

}  // namespace vsk
