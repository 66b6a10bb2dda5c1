// vsk list: the title and member lines of each packet, or JSON documents.
#include "tools/vsk/member_lines.h"
#include "tools/vsk/reporting.h"

namespace vsk {

// Walks each packet with an engine of its own and prints it before the next is opened, so a bad
// packet sets the exit code without stopping the rest.
int RunList(const Invocation& invocation) {
  int exitCode = kExitOk;
  for (const std::string& name : invocation.operands) {
    PacketEngine engine;
    const PacketWalk walk = WalkPacket(engine, name);
    // JSON is written even for a packet that did not open, with its status inside; the text form
    // then prints nothing here.
    if (invocation.json) {
      WriteOut(PacketJson(walk) + "\n");
    } else if (walk.openStatus == 0) {
      WriteOut(TitleLine(walk) + "\n");
      for (const WalkedMember& member : walk.members) WriteOut(MemberLine(member) + "\n");
    }
    if (!ReportWalk(walk)) exitCode = kExitProblem;
    if (walk.titleState == TitleState::CutShort || walk.titleState == TitleState::Invalid) {
      ReportProblem(name, "the title record is damaged");
      exitCode = kExitProblem;
    }
  }
  return exitCode;
}

}  // namespace vsk
