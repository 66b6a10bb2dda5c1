// vsk grep: the lines of the members' text that hold a fixed string, found
// by decoding the members of all the packets on all cores and reported in
// packet and member order; exit codes as grep's.
#include <memory>

#include "collection/collection_visit.h"
#include "collection/member_match.h"
#include "collection/packet_files.h"
#include "engine/packet_messages.h"
#include "tools/vsk/commands.h"
#include "tools/vsk/shown_text.h"

namespace vsk {
namespace {

constexpr int kGrepFound = 0, kGrepNone = 1, kGrepTrouble = 2;

}  // namespace

int RunGrep(const Invocation& invocation) {
  const collection::TextQuery query{invocation.operands[0], invocation.caseBlind};
  if (query.text.empty()) {
    ReportProblem("grep", "no text to search for");
    return kExitUsage;
  }
  std::vector<std::string> packets;
  for (size_t i = 1; i < invocation.operands.size(); ++i)
    for (const std::string& packet : collection::PacketsOf(invocation.operands[i])) packets.push_back(packet);

  bool found = false, trouble = false;
  collection::CollectionVisit visit;
  visit.decodes = [](const PacketWalk& walk, const WalkedMember& member) { return !walk.DataRunsPastEnd(member); };
  visit.makeReader = [&](const WalkedMember&) {
    return std::make_unique<collection::LineMatcher>(query, invocation.namesOnly);
  };
  visit.member = [&](const PacketWalk& walk, const WalkedMember& member, uint16_t result,
                     collection::MemberReader* reader) {
    const std::string where = walk.fileName + ":" + std::to_string(member.number) + ":" + member.header.fileName.Str();
    if (reader == nullptr || result != 0) {
      ReportProblem(walk.fileName + " member " + std::to_string(member.number) + " " + member.header.fileName.Str(),
                    result != 0 ? PacketMessage(result) : "its data runs past the end of the file");
      trouble = true;
      return true;
    }
    auto& matcher = *static_cast<collection::LineMatcher*>(reader);
    matcher.Finish();
    if (!matcher.Matched()) return true;
    found = true;
    if (invocation.namesOnly) {
      WriteOut(ShownText(where) + "\n");
    } else {
      for (const std::string& line : matcher.Lines()) WriteOut(ShownText(where) + ":" + ShownLine(line) + "\n");
    }
    return true;
  };
  visit.packetDone = [&](const PacketWalk& walk) {
    if (!ReportWalk(walk)) trouble = true;
    return true;
  };
  collection::VisitCollection(packets, visit);
  return trouble ? kGrepTrouble : found ? kGrepFound : kGrepNone;
}

}  // namespace vsk
