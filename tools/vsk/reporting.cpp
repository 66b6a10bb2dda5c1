// Problem lines on standard error and text on standard output for every
// subcommand; a packet that cannot be walked is described in one place.
#include "tools/vsk/reporting.h"

#include <cstdio>

#include "engine/packet_messages.h"
#include "tools/vsk/shown_text.h"

namespace vsk {

// Builds each message as one string and writes it by length, so a percent sign in a name is plain
// text and the line goes out in a single call. ReportWalk turns the two statuses of a walk into at
// most one such line and leaves titleState to its callers.
void ReportProblem(std::string_view where, std::string_view what) {
  const std::string line = "vsk: " + ShownText(where) + ": " + ShownText(what) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

void WriteOut(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

bool ReportWalk(const PacketWalk& walk) {
  // Must come before the general test below, which this status would also satisfy.
  if (walk.openStatus == status::kNotAPacket) {
    ReportProblem(walk.fileName, "not a packet (no member header in its first 2048 bytes)");
    return false;
  }
  if (walk.openStatus != 0) {
    ReportProblem(walk.fileName, "cannot be opened: " + PacketMessage(walk.openStatus));
    return false;
  }
  if (walk.walkStatus != 0) {
    const std::string where = "offset " + std::to_string(walk.stopPos) + ": ";
    // Base reduces the status before the comparison, while PacketMessage gets the full value.
    const std::string why = status::Base(walk.walkStatus) == status::kBadFormat
                                ? "bad member header (layout or checksum)"
                                : PacketMessage(walk.walkStatus);
    ReportProblem(walk.fileName, where + why + "; the walk stopped there after " +
                                     std::to_string(walk.members.size()) + " members");
    return false;
  }
  return true;
}

}  // namespace vsk
