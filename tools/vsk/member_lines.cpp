// Member lines, title lines and JSON documents for list and search.
#include "tools/vsk/member_lines.h"

#include <cstdio>
#include <string_view>

#include "collection/member_names.h"
#include "tools/vsk/shown_text.h"

namespace vsk {
namespace {

// Turns a walked packet into text, either as aligned lines for people or as JSON for programs.
// TitleLine and MemberLine pass stored strings through ShownText, PacketJson and MemberJson
// through JsonString, so both forms start from the same raw header fields and differ in how they
// escape them. All functions here just build strings from the walk; the commands write them out
// and add the line ends.
std::string MethodText(const MemberHeader& header) {
  return ShownText(std::string_view(header.method.data(), header.method.size()));
}

std::string TitleText(const PacketWalk& walk) {
  return walk.titleState == TitleState::Valid ? walk.title.title.Str() : std::string();
}

}  // namespace

std::string MemberLine(const WalkedMember& member) {
  const MemberHeader& h = member.header;
  char head[64];
  std::snprintf(head, sizeof head, "%4d  ", member.number);
  std::string name = ShownText(h.fileName.Str());
  // Pads short names so that the size column lines up; a longer name is kept whole and pushes the
  // rest of its line to the right.
  if (name.size() < 12) name.resize(12, ' ');
  char size[16];
  std::snprintf(size, sizeof size, " %9u  ", static_cast<unsigned>(h.unpackedSize));
  return head + name + size + collection::DateTimeText(h.date, h.time) + "  " + MethodText(h) + "  " +
         ShownText(h.from.Str()) + " | " + ShownText(h.subject.Str()) + " | " + ShownText(h.keys.Str());
}

std::string TitleLine(const PacketWalk& walk) {
  // This is the number of members the walk found, which can differ from the title's own
  // memberCount. With 11 found and a title that says 12, the line ends in "11 members (the title
  // counts 12)".
  const size_t count = walk.members.size();
  std::string line = ShownText(walk.fileName) + ": ";
  // Offset 0 stands for a packet with no payload, here and in PacketJson.
  if (walk.payloadOffset != 0)
    line += "an updater carrying a payload from offset " + std::to_string(walk.payloadOffset) + ", ";
  switch (walk.titleState) {
    case TitleState::Valid: line += "title \"" + ShownText(TitleText(walk)) + "\""; break;
    case TitleState::Absent: line += "no title record"; break;
    case TitleState::CutShort: line += "title record cut short"; break;
    case TitleState::Invalid: line += "title record not valid"; break;
    case TitleState::Unread: line += "title not read"; break;
  }
  line += ", " + std::to_string(count) + (count == 1 ? " member" : " members");
  if (walk.titleState == TitleState::Valid && walk.title.memberCount != static_cast<int>(count))
    line += " (the title counts " + std::to_string(walk.title.memberCount) + ")";
  return line;
}

std::string MemberJson(const WalkedMember& member) {
  const MemberHeader& h = member.header;
  // The fixed text takes 108 characters and the nine numbers at most 91 (11 for the signed one, 10
  // for each 32-bit unsigned), so 199 and the closing zero fit. Recount when adding a field:
  // snprintf would cut the text and leave broken JSON.
  char numbers[256];
  std::snprintf(numbers, sizeof numbers,
                "\"number\":%d,\"offset\":%u,\"packedSize\":%u,\"unpackedSize\":%u,\"time\":%u,\"date\":%u,"
                "\"attribute\":%u,\"contentIdentifier\":%u,\"crc16\":%u",
                member.number, static_cast<unsigned>(member.headerPos), static_cast<unsigned>(h.packedSize),
                static_cast<unsigned>(h.unpackedSize), h.time, h.date, h.attribute, static_cast<unsigned>(h.contentId),
                h.crc16);
  return "{" + std::string(numbers) + ",\"dateTime\":\"" + collection::DateTimeText(h.date, h.time) + "\"" +
         ",\"method\":" + JsonString(std::string_view(h.method.data(), h.method.size())) +
         ",\"fileName\":" + JsonString(h.fileName.Str()) + ",\"packetName\":" + JsonString(h.packetName.Str()) +
         ",\"from\":" + JsonString(h.from.Str()) + ",\"subject\":" + JsonString(h.subject.Str()) +
         ",\"keys\":" + JsonString(h.keys.Str()) + "}";
}

// Assembles the document in a fixed key order. "title" and "members" are present even for a packet
// that failed to open, while "payloadOffset", "stoppedAt" and "status" appear only when they
// apply, so a reader can take a missing "status" as a complete walk.
std::string PacketJson(const PacketWalk& walk) {
  std::string json = "{\"packet\":" + JsonString(walk.fileName) + ",";
  if (walk.payloadOffset != 0) json += "\"payloadOffset\":" + std::to_string(walk.payloadOffset) + ",";
  json += "\"title\":";
  if (walk.titleState == TitleState::Valid) {
    json += "{\"signature\":" + JsonString(walk.title.signature.Str()) + ",\"title\":" +
            JsonString(walk.title.title.Str()) + ",\"memberCount\":" + std::to_string(walk.title.memberCount) + "}";
  } else {
    json += "null";
  }
  json += ",\"members\":[";
  // The comma depends on the walk numbering its members from 1 in order: the first gets none, each
  // later one is preceded by one.
  for (const WalkedMember& member : walk.members) json += (member.number > 1 ? "," : "") + MemberJson(member);
  json += "],\"memberCount\":" + std::to_string(walk.members.size());
  // An open failure takes precedence over a walk status, so "status" holds one number.
  if (walk.openStatus != 0 || walk.walkStatus != 0)
    json += ",\"stoppedAt\":" + std::to_string(walk.stopPos) + ",\"status\":" +
            std::to_string(walk.openStatus != 0 ? walk.openStatus : walk.walkStatus);
  return json + "}";
}

}  // namespace vsk
