// The run's summary lines: counted as the merge and the conversions go,
// printed once the run is over.
#include "updater/run_summary.h"

namespace updater {
namespace {

std::string Snippets(int count) { return std::to_string(count) + (count == 1 ? " snippet" : " snippets"); }

}  // namespace

RunSummary::PacketTally& RunSummary::Tally(const std::string& packet) {
  for (PacketTally& tally : packets_)
    if (tally.packet == packet) return tally;
  packets_.push_back({packet});
  return packets_.back();
}

std::vector<std::string> RunSummary::Lines() const {
  std::vector<std::string> lines;
  if (mergeSkipped_) lines.push_back("No snippets merged: the packet directory was not confirmed\n");
  for (const PacketTally& tally : packets_) {
    if (tally.added + tally.present > 0)
      lines.push_back(tally.packet + ": " + Snippets(tally.added) + " added, " + std::to_string(tally.present) +
                      " already there\n");
    if (tally.missing > 0)
      lines.push_back(tally.packet + ": " + Snippets(tally.missing) + " not added, no such packet in the directory\n");
  }
  if (stoppedAt_ >= 0)
    lines.push_back("Merge stopped by Esc after " + std::to_string(stoppedAt_) + " of " + Snippets(total_) + "\n");
  for (const std::string& packet : converted_) lines.push_back(packet + ": converted to format 3.0\n");
  return lines;
}

}  // namespace updater
