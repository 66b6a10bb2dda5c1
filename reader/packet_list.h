// The packet list, the reader's first screen: every packet of the directory
// with its title, member count and size, damaged ones marked; a packet is
// opened into its member list, the collection searched, the settings changed.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "collection/packet_walk.h"
#include "reader/reader_run.h"

namespace reader {

struct PacketSummary {
  std::string file;   // as opened
  std::string name;   // the file's own name
  std::string title;  // the title, or what is wrong with the packet
  size_t members = 0;
  int64_t size = 0;
  bool opens = false;  // a packet at all: its members can be listed
};

// What the list shows of a walked packet.
PacketSummary SummaryOf(const collection::PacketWalk& walk);
// Every packet of the directory in name order, each walked for reading only.
std::vector<PacketSummary> LoadPackets(const std::string& directory);

// Returns when the operator presses Esc.
void RunPacketList(ReaderRun& run);

}  // namespace reader
