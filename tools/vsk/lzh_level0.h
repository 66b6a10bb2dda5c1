// LZH archive headers of level 0, as every LZH tool reads them: the header
// bytes of one member and the archive's end byte.
#pragma once
#include <cstdint>
#include <string>

#include "engine/packet_format.h"

namespace vsk {

constexpr uint8_t kLzhAttribute = 0x20;  // archive bit, as DOS archivers store it

// The LZH method that carries a member's data unchanged ("-lh0-" for
// "-vk0-", "-lh1-" for "-vk1-"); null for a method no LZH tool knows.
const char* LzhMethodOf(const MemberHeader& member);

// The level-0 header for a packet member of a method LzhMethodOf knows: its
// LZH method, sizes, time stamp, name and CRC-16.
std::string Level0Header(const MemberHeader& member);

}  // namespace vsk
