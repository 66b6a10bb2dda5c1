// Which members a command line names: member numbers (digits only), stored
// names and masks with "*" and "?"; no items names every member.
#pragma once
#include <string>
#include <vector>

#include "collection/packet_walk.h"

namespace vsk {

using collection::PacketWalk;
using collection::WalkedMember;

// The members the items select, in packet order, each once. Items that
// select nothing are returned in `unmatched`.
std::vector<const WalkedMember*> SelectMembers(const PacketWalk& walk, const std::vector<std::string>& items,
                                               std::vector<std::string>& unmatched);

}  // namespace vsk
