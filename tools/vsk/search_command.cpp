// vsk search: the members of packets (or of every *.VSK packet in a
// directory) whose keywords, subject or author hold all the words; headers only.
#include "collection/member_match.h"
#include "collection/packet_files.h"
#include "host/dos_fs.h"
#include "tools/vsk/member_lines.h"
#include "tools/vsk/reporting.h"
#include "tools/vsk/shown_text.h"

namespace vsk {
namespace {

// Splits the operands into sources and words, then walks each packet of each source and prints the
// members whose headers match as they are found. Members read before a walk broke off are still
// searched, but the exit code then reports a problem even if something matched.
bool NamesFileOrDirectory(const std::string& path) {
  uint8_t attributes = 0;
  return host::GetAttributes(path, attributes) == 0;
}

}  // namespace

int RunSearch(const Invocation& invocation) {
  const std::vector<std::string>& operands = invocation.operands;
  size_t sources = 0;
  if (invocation.sourcesEnd >= 0) {
    // Without "--", the sources end at the first operand that names nothing on disk. In "search
    // DIR sort", sort becomes a word unless a file of that name exists in the current directory.
    sources = static_cast<size_t>(invocation.sourcesEnd);
  } else {
    while (sources < operands.size() && NamesFileOrDirectory(operands[sources])) sources++;
  }
  // Both sides must be non-empty, which also covers a "--" placed first or last.
  if (sources == 0 || sources == operands.size()) {
    ReportProblem("search", sources == 0 ? "no directory or packet to search" : "no words to search for");
    return kExitUsage;
  }
  const std::vector<std::string> words =
      collection::UpperWords(std::vector<std::string>(operands.begin() + static_cast<long>(sources), operands.end()));

  bool anyFound = false, allRead = true;
  for (size_t s = 0; s < sources; ++s) {
    for (const std::string& packet : collection::PacketsOf(operands[s])) {
      PacketEngine engine;
      const PacketWalk walk = WalkPacket(engine, packet);
      // ReportWalk stands on the left so that it runs for every packet; after &&, one failure
      // would silence all later reports.
      allRead = ReportWalk(walk) && allRead;
      for (const WalkedMember& member : walk.members) {
        if (!collection::HoldsAllWords(member.header, words)) continue;
        anyFound = true;
        if (invocation.json)
          WriteOut("{\"packet\":" + JsonString(packet) + ",\"member\":" + MemberJson(member) + "}\n");
        else
          WriteOut(ShownText(packet) + "  " + MemberLine(member) + "\n");
      }
    }
  }
  return anyFound && allRead ? kExitOk : kExitProblem;
}

}  // namespace vsk
