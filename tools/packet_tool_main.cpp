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
#include "host/cp437_text.h"
#include "host/dos_file.h"
#include "host/dos_fs.h"
#include "host/standard_output.h"
#include "host/stop_signals.h"
#include "textutil/cp437_case.h"
#include "textutil/paths.h"

namespace {

constexpr char kUsage[] =
    "usage: packet_tool add PACKET FILEMASK...   add (or replace) files\n"
    "       packet_tool list PACKET              list title and members\n"
    "       packet_tool extract [--force] PACKET extract every member here; --force\n"
    "                                            replaces files already there\n";

// Names and fields from packets are outside data: shown with no control byte.
std::string Shown(const std::string& text) { return host::OutsideTextUtf8(text); }

// A failure that a stop signal caused ends with the signal, unreported.
int FailWith(const std::string& what, const std::string& why) {
  host::ExitIfStopRequested();
  std::fprintf(stderr, "packet_tool: %s: %s\n", Shown(what).c_str(), why.c_str());
  return 1;
}

int Fail(const PacketEngine& engine, const std::string& what) {
  return FailWith(what, PacketMessage(engine.PacketStatus));
}

int FailTitle(const PacketEngine& engine, const std::string& packet) {
  return FailWith(packet, "the title record is damaged or cut short: " + PacketMessage(engine.PacketStatus));
}

// A name with a control character would make a file that cannot be named
// safely at a prompt or in a listing.
bool IsSafeOutputName(const std::string& name) {
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  return !name.empty();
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
  std::printf("%s: \"%s\", %d members\n", Shown(packet).c_str(), Shown(title.title.Str()).c_str(),
              title.memberCount);
  std::printf("%-12s %-5s %8s %8s %-6s %-10s %s\n", "Name", "Meth", "Size", "Packed", "CRC", "Content id",
              "Subject / From / Keys");
  for (const DirectoryEntry* e = dir->head; e; e = e->next) {
    const MemberHeader& h = e->header;
    std::printf("%-12s %s %8u %8u %04X   %08X   %s / %s / %s\n", Shown(h.fileName.Str()).c_str(),
                Shown(std::string(h.method.data(), 5)).c_str(), h.unpackedSize, h.packedSize, h.crc16,
                h.contentId, Shown(h.subject.Str()).c_str(), Shown(h.from.Str()).c_str(),
                Shown(h.keys.Str()).c_str());
  }
  engine.ClosePacket();
  return 0;
}

int ExtractAll(PacketEngine& engine, const std::string& packet, bool replace) {
  // Stored names are outside data: with kept paths the engine refuses any
  // name that would lead out of the current directory, and it never
  // follows a link or writes into the packet itself.
  engine.OptionsOn(optKeepPaths);
  engine.ReplaceExistingOutputs = replace;
  engine.OpenPacket(packet);
  if (engine.PacketStatus != 0) return Fail(engine, packet);
  OwnedDirectory dir;
  engine.InitDirectory(dir);
  engine.LoadDirectory(dir, nullptr);
  int result = engine.PacketStatus == 0 ? 0 : Fail(engine, packet);
  for (const DirectoryEntry* e = dir->head; e && result == 0; e = e->next) {
    const std::string name = e->header.fileName.Str();
    if (!IsSafeOutputName(name)) {
      result = FailWith(name, "unsafe output name (control characters)");
      break;
    }
    uint8_t attributes = 0;
    const bool existed = host::GetAttributes(name, attributes) == 0;
    engine.ExtractMember(*e, name);
    if (engine.PacketStatus != 0 && existed && !replace)
      result = FailWith(name, PacketMessage(engine.PacketStatus) + ": a file of that name is there (--force replaces it)");
    else if (engine.PacketStatus != 0)
      result = Fail(engine, name);
    else
      std::printf("extracted %s (CRC-16 checked)\n", Shown(name).c_str());
  }
  engine.ClosePacket();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  host::CheckStandardOutputAtExit("packet_tool");
  host::InstallSignalPath();
  const std::vector<std::string> args(argv + 1, argv + argc);
  PacketEngine engine;
  if (args.size() >= 3 && args[0] == "add")
    return AddFiles(engine, args[1], std::vector<std::string>(args.begin() + 2, args.end()));
  if (args.size() == 2 && args[0] == "list") return ListPacket(engine, args[1]);
  if (args.size() == 2 && args[0] == "extract") return ExtractAll(engine, args[1], false);
  if (args.size() == 3 && args[0] == "extract" && args[1] == "--force") return ExtractAll(engine, args[2], true);
  std::fputs(kUsage, stderr);
  return 2;
}
