// vsk grep: the lines of the members' text that hold a fixed string, found
// by decoding the members of all the packets on all cores and reported in
// packet and member order; exit codes as grep's.
#include <memory>

#include "collection/collection_visit.h"
#include "collection/member_match.h"
#include "collection/packet_files.h"
#include "engine/packet_messages.h"
#include "tools/vsk/reporting.h"
#include "tools/vsk/shown_text.h"

namespace vsk {
namespace {

constexpr int kGrepFound = 0, kGrepNone = 1, kGrepTrouble = 2;

// A member's matching lines, made into output lines on the worker that
// decoded it, so the calling thread only writes them.
class GrepLines final : public collection::MemberReader {
 public:
  GrepLines(const collection::TextQuery& query, bool namesOnly, std::string where)
      : matcher_(query, namesOnly), namesOnly_(namesOnly), where_(std::move(where)) {}
  void Take(const uint8_t* data, size_t length) override { matcher_.Take(data, length); }
  void Finish() override {
    matcher_.Finish();
    if (!matcher_.Matched()) return;
    const std::string shownWhere = ShownText(where_);
    if (namesOnly_) {
      output_ = shownWhere + "\n";
      return;
    }
    for (const std::string& line : matcher_.Lines()) output_ += shownWhere + ":" + ShownLine(line) + "\n";
  }
  // Empty when no line held the text.
  const std::string& Output() const { return output_; }

 private:
  collection::LineMatcher matcher_;
  bool namesOnly_;
  std::string where_;
  std::string output_;
};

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
  visit.makeReader = [&](const PacketWalk& walk, const WalkedMember& member) {
    return std::make_unique<GrepLines>(
        query, invocation.namesOnly,
        walk.fileName + ":" + std::to_string(member.number) + ":" + member.header.fileName.Str());
  };
  visit.member = [&](const PacketWalk& walk, const WalkedMember& member, uint16_t result,
                     collection::MemberReader* reader) {
    if (reader == nullptr || result != 0) {
      ReportProblem(walk.fileName + " member " + std::to_string(member.number) + " " + member.header.fileName.Str(),
                    result != 0 ? PacketMessage(result) : "its data runs past the end of the file");
      trouble = true;
      return true;
    }
    const std::string& output = static_cast<const GrepLines*>(reader)->Output();
    found = found || !output.empty();
    WriteOut(output);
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
