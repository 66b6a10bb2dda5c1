// vsk search: the members of packets (or of every *.VSK packet in a
// directory) whose keywords, subject or author hold all the words; headers only.
#include <algorithm>

#include "host/cp437_upper.h"
#include "host/dos_fs.h"
#include "host/dos_search.h"
#include "textutil/paths.h"
#include "tools/vsk/commands.h"
#include "tools/vsk/member_lines.h"
#include "tools/vsk/shown_text.h"

namespace vsk {
namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = host::Cp437Upper(c);
  return text;
}

bool NamesFileOrDirectory(const std::string& path) {
  uint8_t attributes = 0;
  return host::GetAttributes(path, attributes) == 0;
}

// The packets a source names: itself, or a directory's *.VSK files by name.
std::vector<std::string> PacketsOf(const std::string& source) {
  if (!textutil::IsDirectory(source)) return {source};
  std::vector<std::string> packets;
  host::DirectorySearch search;
  host::SearchRec found;
  for (host::DosError e = search.First(source + "/*.VSK", 0, found); e == 0; e = search.Next(found))
    packets.push_back(source + "/" + found.name);
  std::sort(packets.begin(), packets.end());
  return packets;
}

// Every word (in capitals) occurs in the keywords, the subject or the author.
bool HoldsAllWords(const MemberHeader& header, const std::vector<std::string>& words) {
  const std::string fields[] = {Upper(header.keys.Str()), Upper(header.subject.Str()), Upper(header.from.Str())};
  for (const std::string& word : words) {
    bool found = false;
    for (const std::string& field : fields) found = found || field.find(word) != std::string::npos;
    if (!found) return false;
  }
  return true;
}

}  // namespace

int RunSearch(const Invocation& invocation) {
  const std::vector<std::string>& operands = invocation.operands;
  size_t sources = 0;
  if (invocation.sourcesEnd >= 0) {
    sources = static_cast<size_t>(invocation.sourcesEnd);
  } else {
    while (sources < operands.size() && NamesFileOrDirectory(operands[sources])) sources++;
  }
  if (sources == 0 || sources == operands.size()) {
    ReportProblem("search", sources == 0 ? "no directory or packet to search" : "no words to search for");
    return kExitUsage;
  }
  std::vector<std::string> words;
  for (size_t i = sources; i < operands.size(); ++i) words.push_back(Upper(operands[i]));

  bool anyFound = false, allRead = true;
  for (size_t s = 0; s < sources; ++s) {
    for (const std::string& packet : PacketsOf(operands[s])) {
      PacketEngine engine;
      const PacketWalk walk = WalkPacket(engine, packet);
      allRead = ReportWalk(walk) && allRead;
      for (const WalkedMember& member : walk.members) {
        if (!HoldsAllWords(member.header, words)) continue;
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
