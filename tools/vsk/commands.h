// The subcommands of `vsk`, each a function of the parsed invocation that
// returns the exit code, and the reporting they share.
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
using collection::WalkPacket;
using collection::WalkedMember;

int RunList(const Invocation& invocation);
int RunTest(const Invocation& invocation);
int RunExtract(const Invocation& invocation);
int RunCat(const Invocation& invocation);
int RunSearch(const Invocation& invocation);
int RunExport(const Invocation& invocation);
int RunGrep(const Invocation& invocation);

// "vsk: WHERE: WHAT" on standard error; both parts shown by the outside-data rule.
void ReportProblem(std::string_view where, std::string_view what);
// Text to standard output (failures are seen when the output is closed).
void WriteOut(std::string_view text);
// Reports why a packet could not be opened or walked to its end; true when it was.
bool ReportWalk(const PacketWalk& walk);

}  // namespace vsk
