// vsk extract: the selected members as files in the target directory, by
// the engine's output rules; existing files are kept unless --force.
#include "collection/member_names.h"
#include "engine/packet_messages.h"
#include "host/dos_fs.h"
#include "tools/vsk/member_selection.h"
#include "tools/vsk/reporting.h"

namespace vsk {
namespace {

bool Exists(const std::string& path) {
  uint8_t attributes = 0;
  return host::GetAttributes(path, attributes) == 0;
}

// Makes the target directory and any missing folder on its way, as
// `mkdir -p` would; 0 when it stands ready.
host::DosError MakeTargetDirectory(const std::string& directory) {
  for (size_t end = directory.find('/', 1);; end = directory.find('/', end + 1)) {
    const std::string part = directory.substr(0, end);
    if (!part.empty() && !Exists(part))
      if (const host::DosError error = host::MakeDirectory(part)) return error;
    if (end == std::string::npos) break;
  }
  uint8_t attributes = 0;
  const host::DosError error = host::GetAttributes(directory, attributes);
  if (error != 0) return error;
  return (attributes & host::attr::kDirectory) != 0 ? 0 : status::kPathNotFound;
}

// Extracts one member; false (after reporting) when it was not written whole.
bool ExtractOne(PacketEngine& engine, const std::string& packet, const WalkedMember& member,
                const Invocation& invocation) {
  const std::string stored = member.header.fileName.Str();
  const std::string where = packet + " member " + std::to_string(member.number) + " " + stored;
  const std::string name = collection::SafeOutputName(stored);
  if (name.empty()) {
    ReportProblem(where, "not a safe output name; not extracted");
    return false;
  }
  const std::string target = invocation.directory + "/" + name;
  if (!invocation.force && Exists(target)) {
    ReportProblem(target, "exists; not overwritten (--force replaces it)");
    return false;
  }
  engine.PacketStatus = 0;
  engine.ExtractMember(EntryOf(member), target);
  const uint16_t result = engine.PacketStatus;
  if (status::Base(result) == status::Base(status::kBadCrc)) {
    const std::string kept = target + ".crc-failed";
    if (host::RenameFile(target, kept) == 0)
      ReportProblem(where, "CRC-16 mismatch; the damaged text is kept as " + kept);
    else
      ReportProblem(where, "CRC-16 mismatch; the damaged text is in " + target);
    return false;
  }
  if (result != 0) {
    ReportProblem(where, "not extracted: " + PacketMessage(result));
    return false;
  }
  WriteOut(name + "\n");
  return true;
}

}  // namespace

int RunExtract(const Invocation& invocation) {
  const std::string& packet = invocation.operands.front();
  PacketEngine engine;
  engine.ReplaceExistingOutputs = invocation.force;
  const PacketWalk walk = WalkPacket(engine, packet);
  bool sound = ReportWalk(walk);
  if (walk.openStatus != 0) return kExitProblem;
  if (const host::DosError error = MakeTargetDirectory(invocation.directory)) {
    ReportProblem(invocation.directory, "cannot make the directory: " + PacketMessage(error));
    return kExitProblem;
  }
  std::vector<std::string> unmatched;
  const std::vector<std::string> items(invocation.operands.begin() + 1, invocation.operands.end());
  for (const WalkedMember* member : SelectMembers(walk, items, unmatched))
    sound = ExtractOne(engine, packet, *member, invocation) && sound;
  for (const std::string& item : unmatched) {
    ReportProblem(packet, "no member " + item);
    sound = false;
  }
  return sound ? kExitOk : kExitProblem;
}

}  // namespace vsk
