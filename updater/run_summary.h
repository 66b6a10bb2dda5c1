// What a run did, for the lines the updater leaves on the normal screen:
// per target packet the snippets added and those already there, members
// whose packet is missing, the packets converted, a merge stopped by Esc.
#pragma once
#include <string>
#include <vector>

namespace updater {

class RunSummary {
 public:
  void Added(const std::string& packet) { Tally(packet).added++; }
  void AlreadyThere(const std::string& packet) { Tally(packet).present++; }
  void NoSuchPacket(const std::string& packet) { Tally(packet).missing++; }
  void Converted(const std::string& packet) { converted_.push_back(packet); }
  void MergeSkipped() { mergeSkipped_ = true; }
  void MergeStopped(int visited, int total) {
    stoppedAt_ = visited;
    total_ = total;
  }
  // One line each, "\n" ended, packets in the order the payload first names them.
  std::vector<std::string> Lines() const;

 private:
  struct PacketTally {
    std::string packet;
    int added = 0, present = 0, missing = 0;
  };
  PacketTally& Tally(const std::string& packet);

  std::vector<PacketTally> packets_;
  std::vector<std::string> converted_;
  bool mergeSkipped_ = false;
  int stoppedAt_ = -1, total_ = 0;
};

}  // namespace updater
