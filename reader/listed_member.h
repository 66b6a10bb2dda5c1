// A member as a reader list holds it: the packet it is in and its place
// there as the walk found it; opened again for each use, and decoded into
// memory only after the packet is seen to hold it there still.
#pragma once
#include <string>

#include "collection/packet_walk.h"
#include "engine/packet_engine.h"

namespace reader {

struct ListedMember {
  std::string packet;  // the packet file
  collection::WalkedMember member;
};

// Opens the packet in `engine`, for reading only, and checks that the member
// is where it was listed; `problem` tells why not.
bool OpenListed(PacketEngine& engine, const ListedMember& listed, std::string& problem);
// The member's text through the engine's sink; false with `problem` set when
// it cannot be had whole (the packet changed, the data are damaged, it is
// too large for the viewer).
bool DecodeListed(const ListedMember& listed, std::string& text, std::string& problem);

}  // namespace reader
