// The text forms of a packet for the list and search commands: one line per
// member, the packet's title line, and the same as a JSON document.
#pragma once
#include <string>

#include "collection/packet_walk.h"

namespace vsk {

using collection::PacketWalk;
using collection::TitleState;
using collection::WalkedMember;

// "   3  NAME.PAS        1234  1994-11-05 12:34:56  -vk1-  FROM | SUBJECT | KEYS"
std::string MemberLine(const WalkedMember& member);
// "NAME.VSK: title "TITLE", 12 members" (with the title's own count when it differs).
std::string TitleLine(const PacketWalk& walk);
// One member as a JSON object, its fields named as the header names them.
std::string MemberJson(const WalkedMember& member);
// The packet as one JSON document (title, members, where the walk stopped).
std::string PacketJson(const PacketWalk& walk);

}  // namespace vsk
