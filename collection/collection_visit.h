// A run over the members of many packets: each packet walked, its members
// decoded on all cores and handed on in packet and member order, with a
// call after each packet.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "collection/ordered_decoder.h"
#include "collection/packet_walk.h"

namespace collection {

// The calls of a visit. All run on the calling thread but `makeReader`,
// which runs on the workers, several at once.
struct CollectionVisit {
  // Whether a member is decoded; empty: every member. One that is not
  // reaches `member` without a reader.
  std::function<bool(const PacketWalk&, const WalkedMember&)> decodes;
  std::function<std::unique_ptr<MemberReader>(const PacketWalk&, const WalkedMember&)> makeReader;
  // Each member in order, with the status of its decode and its reader
  // (null when not decoded); false stops the visit.
  std::function<bool(const PacketWalk&, const WalkedMember&, uint16_t status, MemberReader* reader)> member;
  // After a packet's last member, also for a packet that could not be
  // opened or walked whole; false stops the visit.
  std::function<bool(const PacketWalk&)> packetDone;
  // About ten times a second while the next member is not ready; false stops.
  std::function<bool()> waiting;
  // Threads to decode on; 0: one for each core the process may use.
  int threads = 0;
};

// Visits the packets in the order given, each opened for reading only;
// false when the visit was stopped.
bool VisitCollection(const std::vector<std::string>& packets, const CollectionVisit& visit);

}  // namespace collection
