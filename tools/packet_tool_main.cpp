// packet_tool: a small operator tool over the packet engine, used by the
// demonstration: add files to a packet, list a packet, extract its members.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/content_id.h"
#include "engine/default_hooks.h"
#include "engine/keywords.h"
#include "engine/packet_engine.h"
#include "engine/packet_messages.h"
#include "host/dos_file.h"
#include "host/stop_signals.h"
#include "textutil/cp437_case.h"
#include "textutil/paths.h"

namespace {

constexpr char kUsage[] =
    "usage: packet_tool add PACKET FILEMASK...   add (or replace) files\n"
    "       packet_tool list PACKET              list title and members\n"
    "       packet_tool extract PACKET           extract every member here\n";

// A failure that a stop signal caused ends with the signal, unreported.
int Fail(const PacketEngine& engine, const std::string& what) {
  host::ExitIfStopRequested();
  std::fprintf(stderr, "packet_tool: %s: %s\n", what.c_str(), PacketMessage(engine.PacketStatus).c_str());
  return 1;
}

int FailTitle(const PacketEngine& engine, const std::string& packet) {
  std::fprintf(stderr, "packet_tool: %s: the title record is damaged or cut short: %s\n", packet.c_str(),
               PacketMessage(engine.PacketStatus).c_str());
  return 1;
}

// The content identifier of a whole file; false when it cannot be read.
bool FileContentId(const std::string& name, uint32_t& id) {
  host::DosFile file;
  if (file.Open(name, host::OpenMode::ReadOnly) != 0) return false;
  uint8_t buffer[65536];
  id = kContentIdStart;
  for (;;) {
    size_t got = 0;
    if (file.Read(buffer, sizeof buffer, got) != 0) return false;
    if (got == 0) return true;
    id = ContentIdUpdate(id, buffer, got);
  }
}

// Stored names that name one file, as the engine counts them.
std::string NameKey(const std::string& name) { return textutil::UpperStr(name); }

int AddFiles(PacketEngine& engine, const std::string& packet, const std::vector<std::string>& masks) {
  // The members and title there are now; a title that does not read is
  // damage to report, not a packet to retitle.
  TitleRecord title = DefaultTitle();
  std::set<std::string> members;
  engine.OpenPacket(packet);
  if (engine.PacketStatus == host::dos::kFileNotFound) {
    engine.CreatePacket(packet);
  } else if (engine.PacketStatus == 0) {
    engine.ReadTitle(title);
    if (engine.PacketStatus != 0) return FailTitle(engine, packet);
    OwnedDirectory dir;
    engine.InitDirectory(dir);
    engine.LoadDirectory(dir, nullptr);
    for (const DirectoryEntry* e = dir->head; e; e = e->next) members.insert(NameKey(e->header.fileName.Str()));
    if (engine.PacketStatus == status::kNoMatchingMember) engine.PacketStatus = 0;
  }
  if (engine.PacketStatus != 0) return Fail(engine, packet);
  if (title.title == "UNTITLED") title.title.Assign("Demonstration snippets");

  OwnedMaskList selection;
  for (const std::string& mask : masks) engine.AddMaskPlain(mask, selection);

  // Each member's descriptive fields: its name as subject, keywords from it.
  uint32_t contentId = 0;
  std::string subject;
  engine.SetFilterHook([&](std::string& candidate, MemberHeader&) {
    subject = textutil::JustFilename(candidate);
    return FileContentId(candidate, contentId);
  });
  engine.SetHeaderHook([&](MemberHeader& header) {
    header.attribute = 0;
    header.contentId = contentId;
    header.packetName.Assign(textutil::JustFilename(packet));
    header.subject.Assign(subject);
    header.from.Assign("DEMONSTRATION");
    header.keys.Assign(engine::NormalizeKeywords(subject));
  });
  engine.SetOpenNoticeHook([&](const std::string& name) { ShowPacketNotice(engine, name); });
  engine.SetMemberNoticeHook([&](char, const std::string& name) {
    std::string notice = "  " + name;
    if (notice.size() < 14) notice.resize(14, ' ');
    engine.Print(notice);
  });
  engine.SetResultHook([&](const MemberHeader& header, uint16_t result) {
    if (status::Base(result) == status::kOk) members.insert(NameKey(header.fileName.Str()));
    return ShowFreezeResult(engine, header, result);
  });
  // The title goes into the new packet with the new member count.
  engine.SetTitleHook([&](TitleRecord& record) {
    record = title;
    record.memberCount = static_cast<int16_t>(members.size());
    return true;
  });
  engine.AddFiles(selection);
  engine.ClosePacket();
  return engine.PacketStatus == 0 ? 0 : Fail(engine, packet);
}

int ListPacket(PacketEngine& engine, const std::string& packet) {
  engine.OpenPacket(packet);
  if (engine.PacketStatus != 0) return Fail(engine, packet);
  TitleRecord title;
  engine.ReadTitle(title);
  if (engine.PacketStatus != 0) return FailTitle(engine, packet);
  OwnedDirectory dir;
  engine.InitDirectory(dir);
  engine.LoadDirectory(dir, nullptr);
  if (engine.PacketStatus != 0) return Fail(engine, packet);
  std::printf("%s: \"%s\", %d members\n", packet.c_str(), title.title.Str().c_str(), title.memberCount);
  std::printf("%-12s %-5s %8s %8s %-6s %-10s %s\n", "Name", "Meth", "Size", "Packed", "CRC", "Content id",
              "Subject / From / Keys");
  for (const DirectoryEntry* e = dir->head; e; e = e->next) {
    const MemberHeader& h = e->header;
    std::printf("%-12s %.5s %8u %8u %04X   %08X   %s / %s / %s\n", h.fileName.Str().c_str(), h.method.data(),
                h.unpackedSize, h.packedSize, h.crc16, h.contentId, h.subject.Str().c_str(),
                h.from.Str().c_str(), h.keys.Str().c_str());
  }
  engine.ClosePacket();
  return 0;
}

int ExtractAll(PacketEngine& engine, const std::string& packet) {
  // Stored names are outside data: with kept paths the engine refuses any
  // name that would lead out of the current directory.
  engine.OptionsOn(optKeepPaths);
  engine.OpenPacket(packet);
  if (engine.PacketStatus != 0) return Fail(engine, packet);
  OwnedDirectory dir;
  engine.InitDirectory(dir);
  engine.LoadDirectory(dir, nullptr);
  int result = engine.PacketStatus == 0 ? 0 : Fail(engine, packet);
  for (const DirectoryEntry* e = dir->head; e && result == 0; e = e->next) {
    const std::string name = e->header.fileName.Str();
    engine.ExtractMember(*e, name);
    if (engine.PacketStatus != 0)
      result = Fail(engine, name);
    else
      std::printf("extracted %s (CRC-16 checked)\n", name.c_str());
  }
  engine.ClosePacket();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  host::InstallSignalPath();
  const std::vector<std::string> args(argv + 1, argv + argc);
  PacketEngine engine;
  if (args.size() >= 3 && args[0] == "add")
    return AddFiles(engine, args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  if (args.size() == 2 && args[0] == "list") return ListPacket(engine, args[1]);
  if (args.size() == 2 && args[0] == "extract") return ExtractAll(engine, args[1]);
  std::fputs(kUsage, stderr);
  return 2;
}
