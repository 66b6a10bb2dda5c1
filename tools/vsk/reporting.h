// The reporting every `vsk` subcommand shares: problems on standard error,
// text on standard output, and why a packet could not be walked.
#pragma once
#include <string>
#include <string_view>

#include "collection/packet_walk.h"
#include "tools/vsk/invocation.h"

namespace vsk {

using collection::DecodeMember;
using collection::EntryOf;
using collection::PacketWalk;
using collection::TitleState;
using collection::WalkedMember;
using collection::WalkPacket;

// "vsk: WHERE: WHAT" on standard error; both parts shown by the outside-data rule.
void ReportProblem(std::string_view where, std::string_view what);
// Text to standard output (failures are seen when the output is closed).
void WriteOut(std::string_view text);
// Reports why a packet could not be opened or walked to its end; true when it was.
bool ReportWalk(const PacketWalk& walk);

}  // namespace vsk
