// LZH archive headers of level 0, as every LZH tool reads them: the header
// bytes of one member and the archive's end byte.
#pragma once
#include <cstdint>
#include <string>

#include "engine/packet_format.h"

namespace vsk {

constexpr uint8_t kLzhAttribute = 0x20;  // archive bit, as DOS archivers store it

// The level-0 header for a packet member: "-lh1-" for LZHUF data, "-lh0-"
// for stored data, the member's sizes, time stamp, name and CRC-16.
std::string Level0Header(const MemberHeader& member);

}  // namespace vsk
