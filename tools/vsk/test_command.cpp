// vsk test: decodes every member to nothing, checking its CRC-16 and content
// identifier, then the walk's end and the title record; one line a problem.
// The members of all packets are decoded on all cores and reported in
// packet and member order.
#include <algorithm>
#include <cstdio>
#include <memory>

#include "collection/collection_visit.h"
#include "engine/content_id.h"
#include "tools/vsk/reporting.h"
#include "tools/vsk/shown_text.h"

namespace vsk {
namespace {

constexpr int kEndMark = 26;

// RunTest adds up the problem counts from TestPacket, and a sum above zero decides the exit code.
// TestPacket walks a packet, has MemberProblem decode each member, and then reports how the walk
// and the title ended. One engine serves the whole packet, so MemberProblem hands it back with no
// sink and a zero status.
std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

// The content identifier of a member's text as it is decoded. The register
// runs one byte behind, so that the identifier without a final end mark is
// known too.
class IdentifierCheck final : public collection::MemberReader {
 public:
  explicit IdentifierCheck(uint32_t unpackedSize) : unpackedSize_(unpackedSize) {}
  void Take(const uint8_t* data, size_t length) override {
    const size_t take = std::min<size_t>(length, unpackedSize_ - counted_);
    if (take == 0) return;
    if (lastByte_ >= 0) {
      const uint8_t pending = static_cast<uint8_t>(lastByte_);
      beforeLast_ = ContentIdUpdate(beforeLast_, &pending, 1);
    }
    beforeLast_ = ContentIdUpdate(beforeLast_, data, take - 1);
    lastByte_ = data[take - 1];
    counted_ += static_cast<uint32_t>(take);
  }
  uint32_t Identifier() const {
    if (lastByte_ < 0) return beforeLast_;
    const uint8_t last = static_cast<uint8_t>(lastByte_);
    return ContentIdUpdate(beforeLast_, &last, 1);
  }
  // The updater stores a snippet with an end mark 26 behind it, under the
  // identifier its text had without one.
  bool IsWithoutEndMark(uint32_t stored) const { return lastByte_ == kEndMark && stored == beforeLast_; }

 private:
  uint32_t unpackedSize_;
  uint32_t beforeLast_ = kContentIdStart;
  uint32_t counted_ = 0;
  int lastByte_ = -1;
};

// The problem with one member, or "" when it decoded to its CRC and identifier.
std::string MemberProblem(const PacketWalk& walk, const WalkedMember& member, uint16_t result,
                          const collection::MemberReader* reader) {
  const MemberHeader& h = member.header;
  if (walk.DataRunsPastEnd(member)) return "its data runs past the end of the file";
  const std::string problem = collection::DecodeProblem(result);
  if (!problem.empty()) return problem;
  const auto& check = *static_cast<const IdentifierCheck*>(reader);
  const uint32_t identifier = check.Identifier();
  if (identifier != h.contentId && !check.IsWithoutEndMark(h.contentId))
    return "content identifier " + Hex(h.contentId) + " stored, " + Hex(identifier) + " computed";
  return std::string();
}

// What follows a packet's members: how its walk and title ended; returns
// the problems found there.
int PacketEnd(const PacketWalk& walk) {
  const std::string& name = walk.fileName;
  if (walk.openStatus != 0) {
    ReportWalk(walk);
    return 1;
  }
  int problems = 0;
  if (!ReportWalk(walk)) problems++;
  if (walk.titleState == TitleState::CutShort) {
    ReportProblem(name, "title record cut short (" + std::to_string(walk.titleBytes) +
                            " bytes after the end byte at offset " + std::to_string(walk.stopPos) + ")");
    problems++;
  } else if (walk.titleState == TitleState::Invalid) {
    ReportProblem(name, "the last 129 bytes are not a valid title record");
    problems++;
  }
  return problems;
}

void SummaryLine(const PacketWalk& walk, int problems) {
  const std::string count = std::to_string(walk.members.size()) + (walk.members.size() == 1 ? " member" : " members");
  WriteOut(ShownText(walk.fileName) + ": " + count +
           (problems == 0 ? ", sound" : ", " + std::to_string(problems) + (problems == 1 ? " problem" : " problems")) +
           "\n");
}

}  // namespace

int RunTest(const Invocation& invocation) {
  int problems = 0, packetProblems = 0;
  collection::CollectionVisit visit;
  visit.decodes = [](const PacketWalk& walk, const WalkedMember& member) { return !walk.DataRunsPastEnd(member); };
  visit.makeReader = [](const PacketWalk&, const WalkedMember& member) {
    return std::make_unique<IdentifierCheck>(member.header.unpackedSize);
  };
  visit.member = [&](const PacketWalk& walk, const WalkedMember& member, uint16_t result,
                     collection::MemberReader* reader) {
    const std::string problem = MemberProblem(walk, member, result, reader);
    if (problem.empty()) return true;
    ReportProblem(walk.fileName, "member " + std::to_string(member.number) + " " + member.header.fileName.Str() +
                                     " at offset " + std::to_string(member.headerPos) + ": " + problem);
    packetProblems++;
    return true;
  };
  visit.packetDone = [&](const PacketWalk& walk) {
    packetProblems += PacketEnd(walk);
    if (walk.openStatus == 0) SummaryLine(walk, packetProblems);
    problems += packetProblems;
    packetProblems = 0;
    return true;
  };
  collection::VisitCollection(invocation.operands, visit);
  if (invocation.operands.size() > 1)
    WriteOut(std::to_string(invocation.operands.size()) + " packets, " + std::to_string(problems) +
             (problems == 1 ? " problem\n" : " problems\n"));
  return problems == 0 ? kExitOk : kExitProblem;
}

}  // namespace vsk
