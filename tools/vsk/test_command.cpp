// vsk test: decodes every member to nothing, checking its CRC-16 and content
// identifier, then the walk's end and the title record; one line a problem.
#include <cstdio>

#include "engine/content_id.h"
#include "tools/vsk/commands.h"
#include "tools/vsk/shown_text.h"

namespace vsk {
namespace {

constexpr int kEndMark = 26;

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

// The problem with one member, or "" when it decodes to its CRC and identifier.
std::string MemberProblem(PacketEngine& engine, const WalkedMember& member, int64_t fileSize) {
  const MemberHeader& h = member.header;
  if (static_cast<int64_t>(member.dataPos) + h.packedSize > fileSize) return "its data runs past the end of the file";
  // The register runs one byte behind, so that the identifier without a
  // final end mark is known too.
  uint32_t beforeLast = kContentIdStart;
  uint32_t counted = 0;
  int lastByte = -1;
  const std::string problem = DecodeMember(engine, member, [&](const uint8_t* data, size_t length) {
    const size_t take = std::min<size_t>(length, h.unpackedSize - counted);
    if (take == 0) return;
    if (lastByte >= 0) {
      const uint8_t pending = static_cast<uint8_t>(lastByte);
      beforeLast = ContentIdUpdate(beforeLast, &pending, 1);
    }
    beforeLast = ContentIdUpdate(beforeLast, data, take - 1);
    lastByte = data[take - 1];
    counted += static_cast<uint32_t>(take);
  });
  if (!problem.empty()) return problem;
  uint32_t identifier = beforeLast;
  if (lastByte >= 0) {
    const uint8_t last = static_cast<uint8_t>(lastByte);
    identifier = ContentIdUpdate(beforeLast, &last, 1);
  }
  // The updater stores a snippet with an end mark 26 behind it, under the
  // identifier its text had without one.
  const bool withoutEndMark = lastByte == kEndMark && h.contentId == beforeLast;
  if (identifier != h.contentId && !withoutEndMark)
    return "content identifier " + Hex(h.contentId) + " stored, " + Hex(identifier) + " computed";
  return std::string();
}

// Checks one packet; returns the number of problems reported.
int TestPacket(const std::string& name) {
  PacketEngine engine;
  const PacketWalk walk = WalkPacket(engine, name);
  if (walk.openStatus != 0) {
    ReportWalk(walk);
    return 1;
  }
  int64_t fileSize = 0;
  engine.PacketFile.Size(fileSize);
  int problems = 0;
  for (const WalkedMember& member : walk.members) {
    const std::string problem = MemberProblem(engine, member, fileSize);
    if (problem.empty()) continue;
    ReportProblem(name, "member " + std::to_string(member.number) + " " + member.header.fileName.Str() +
                            " at offset " + std::to_string(member.headerPos) + ": " + problem);
    problems++;
  }
  if (!ReportWalk(walk)) problems++;
  if (walk.titleState == TitleState::CutShort) {
    ReportProblem(name, "title record cut short (" + std::to_string(walk.titleBytes) +
                            " bytes after the end byte at offset " + std::to_string(walk.stopPos) + ")");
    problems++;
  } else if (walk.titleState == TitleState::Invalid) {
    ReportProblem(name, "the last 129 bytes are not a valid title record");
    problems++;
  }
  const std::string count = std::to_string(walk.members.size()) + (walk.members.size() == 1 ? " member" : " members");
  WriteOut(ShownText(name) + ": " + count + (problems == 0 ? ", sound" : ", " + std::to_string(problems) +
                                                                              (problems == 1 ? " problem" : " problems")) +
           "\n");
  return problems;
}

}  // namespace

int RunTest(const Invocation& invocation) {
  int problems = 0;
  for (const std::string& name : invocation.operands) problems += TestPacket(name);
  if (invocation.operands.size() > 1)
    WriteOut(std::to_string(invocation.operands.size()) + " packets, " + std::to_string(problems) +
             (problems == 1 ? " problem\n" : " problems\n"));
  return problems == 0 ? kExitOk : kExitProblem;
}

}  // namespace vsk
