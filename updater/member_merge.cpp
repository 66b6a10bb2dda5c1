// Merging payload members: each member's target packet is found by its
// packet name field, converted when old, tested for the identifier, and
// given the member as its next numbered file in one rewrite.
#include "updater/member_merge.h"

#include <algorithm>

#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/status_codes.h"
#include "textutil/cp437_case.h"
#include "textutil/files.h"
#include "textutil/paths.h"
#include "updater/in_directory.h"
#include "updater/packet_conversion.h"
#include "updater/target_lock.h"

namespace updater {

namespace {

constexpr uint8_t kEndOfFile = 26;
constexpr int kLastMemberNumber = 9999;  // numbered names have four digits
constexpr int16_t kMaxTitleCount = 32767;

// The highest number among the members named NNNN.PAS, 0 when none is.
int HighestNumberedMember(const MemberDirectory& members) {
  int highest = 0;
  for (const DirectoryEntry* e = members.head; e != nullptr; e = e->next) {
    const std::string name = textutil::UpperStr(e->header.fileName.Str());
    const std::string digits = name.substr(0, 4);
    if (name.size() == 8 && name.ends_with(".PAS") && digits.find_first_not_of("0123456789") == std::string::npos)
      highest = std::max(highest, std::stoi(digits));
  }
  return highest;
}

// Tells of a payload member that is not merged, as a line of the run rather
// than a box: it stays readable after the run and asks for no key in a
// script. The name is the payload's bytes, which never reach the terminal
// as control codes.
void SkipMember(UpdateContext& ctx, const MergeState& merge, std::string name, const std::string& why) {
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  ctx.observer.Line("Member " + std::to_string(merge.memberCounter) + " skipped: \"" + name + "\" " + why + "\n");
}

// The fields a merged member takes from its payload header; the rest come
// from compressing the member file.
void CopyPayloadHeader(const MemberHeader& payload, MemberHeader& header) {
  header.attribute = payload.attribute;
  header.from = payload.from;
  header.subject = payload.subject;
  header.keys = payload.keys;
  header.contentId = payload.contentId;
  header.packetName = payload.packetName;
}

}  // namespace

bool IsPacketFileName(const std::string& name) { return host::IsDosName(name); }

bool IsMemberPresent(UpdateContext& ctx, MergeState& merge, const std::string& targetPath) {
  // The updater never creates a packet the operator does not have.
  if (!textutil::FileExists(targetPath)) return true;
  // A file that does not convert is left as it is; its members are not added.
  if (!IsFormat30Packet(ctx, targetPath) && !ConvertPacket(ctx, targetPath)) return true;
  PacketEngine& engine = ctx.engine;
  OwnedDirectory target;
  engine.OpenPacket(targetPath);
  engine.LoadDirectory(target, nullptr);
  ctx.StopOnStatus(engine.PacketStatus);
  if (target->count == 0) ctx.observer.Halt(1);
  TitleRecord scratch;
  engine.ReadTitle(scratch);
  ctx.StopOnStatus(engine.PacketStatus);
  bool found = false;
  for (const DirectoryEntry* e = target->head; e != nullptr && !found; e = e->next)
    found = e->header.contentId == merge.cursor->header.contentId;
  engine.ClosePacket();
  return found;
}

size_t ExtractPayloadMember(UpdateContext& ctx, MergeState& merge) {
  PacketEngine& engine = ctx.engine;
  std::vector<uint8_t>& buffer = ctx.textBuffer;
  std::fill(buffer.begin(), buffer.end(), 0);
  size_t written = 0;
  engine.SetOutputSink([&](const uint8_t* data, size_t length) {
    const size_t taken = std::min(length, buffer.size() - written);
    std::copy_n(data, taken, buffer.begin() + static_cast<std::ptrdiff_t>(written));
    written += taken;
  });
  engine.ExtractMember(*merge.cursor, merge.cursor->header.fileName.Str());
  engine.SetOutputSink(nullptr);
  ctx.StopOnStatus(engine.PacketStatus);
  // The end mark goes behind the text; a text that fills the buffer gives
  // up its last byte for it, so the text always ends inside the buffer.
  if (written == 0 || buffer[written - 1] != kEndOfFile) buffer[std::min(written, buffer.size() - 1)] = kEndOfFile;
  const auto end = std::find(buffer.begin(), buffer.end(), kEndOfFile);
  return static_cast<size_t>(end - buffer.begin()) + 1;
}

void AddMemberToPacket(UpdateContext& ctx, MergeState& merge, const std::string& targetPath, size_t textLength) {
  PacketEngine& engine = ctx.engine;
  if (std::find(merge.fullPackets.begin(), merge.fullPackets.end(), targetPath) != merge.fullPackets.end()) return;
  merge.targetTitle = TitleRecord{};
  int highest = 0;
  engine.OpenPacket(targetPath);
  if (engine.PacketStatus == 0) {
    OwnedDirectory members;
    engine.LoadDirectory(members, nullptr);
    ctx.StopOnStatus(engine.PacketStatus);
    highest = HighestNumberedMember(members);
    engine.ReadTitle(merge.targetTitle);
  } else if (engine.PacketStatus == status::kFileNotFound) {
    engine.CreatePacket(targetPath);
  } else {
    ctx.StopOnStatus(engine.PacketStatus);
  }
  // The count alone may stand below the members (lowered by a delete, or
  // never kept), so the names the packet holds are counted too.
  const int number = std::max<int>(merge.targetTitle.memberCount, highest) + 1;
  if (number > kLastMemberNumber) {
    engine.ClosePacket();
    merge.fullPackets.push_back(targetPath);
    ctx.observer.Line(textutil::JustFilename(targetPath) +
                      ": no member number left below 10000, its new snippets are not added\n");
    return;
  }
  const int16_t count =
      static_cast<int16_t>(std::min<int>(std::max<int>(merge.targetTitle.memberCount, 0) + 1, kMaxTitleCount));
  const std::string memberFile = NumberedMemberName(number);

  const MemberHeader payload = merge.cursor->header;
  engine.SetHeaderHook([payload](MemberHeader& header) { CopyPayloadHeader(payload, header); });
  // The title with the new count goes into the rewritten packet, so that
  // the member and its count are put in place together.
  TitleRecord title = merge.targetTitle;
  engine.SetTitleHook([&title, count](TitleRecord& record) {
    record = title;
    record.signature.Assign(packet::kTitleSignature);
    record.memberCount = count;
    return true;
  });
  engine.OptionsOn(optStripPaths);
  {
    // The numbered file is written and added in the run's own directory, so
    // no file of the operator's is replaced or removed.
    InDirectory private_(ctx.memberDirectory);
    if (private_.Error() != 0) ctx.StopOnStatus(private_.Error());
    {
      host::DosFile file;
      if (file.Create(memberFile) == 0) {
        file.Write(ctx.textBuffer.data(), textLength);
        file.Close();
      }
    }
    engine.AddFile(memberFile);
    const uint16_t added = engine.PacketStatus;
    engine.ClosePacket();
    textutil::DeleteFile(memberFile);
    engine.PacketStatus = added;
  }
  engine.SetTitleHook(nullptr);
  ctx.StopOnStatus(engine.PacketStatus);
  merge.targetTitle.memberCount = count;
}

// The packet directory as the host spells it: target paths then name their
// packets without a case-insensitive search of every directory above them
// at each access (the joined path is upper case).
std::string SpeltDirectory(const std::string& directory) {
  std::string hostPath;
  if (host::HostPath(host::FullPath(directory), hostPath) != 0) return textutil::UpperStr(directory);
  return textutil::AddBackslash(host::DosPathFromHost(hostPath));
}

void MergeRun(UpdateContext& ctx, MergeState& merge) {
  const std::string directory = SpeltDirectory(ctx.packetDirectory);
  merge.memberCounter = 0;
  ctx.observer.MergeStarted(host::FullPath(ctx.packetDirectory), merge.workPacket);
  for (merge.cursor = merge.workList->head; merge.cursor != nullptr; merge.cursor = merge.cursor->next) {
    if (ctx.observer.EscapePressed()) break;
    const MemberHeader& header = merge.cursor->header;
    merge.memberCounter++;
    ctx.observer.MemberVisited(merge.memberCounter, merge.workList->count, header.packetName.Str(),
                               header.subject.Str());
    const std::string packetName = header.packetName.Str();
    // The field is outside data: only a plain 8.3 name is joined to the
    // directory, and never the work packet itself.
    if (!IsPacketFileName(packetName)) {
      SkipMember(ctx, merge, packetName, "is not a packet file name");
      continue;
    }
    // The name is a plain 8.3 name (checked above), so joining it cannot
    // leave the directory.
    const std::string target = directory + textutil::UpperStr(packetName);
    if (host::IsSameFile(target, merge.workPacket)) {
      SkipMember(ctx, merge, packetName, "is the work packet");
      continue;
    }
    // The packet is held from its first read to its last write: a program
    // adding to it meanwhile waits, and its members and ours both stay.
    TargetLock lock(ctx, target);
    if (!lock.Found()) {
      ctx.summary.NoSuchPacket(packetName);
      continue;
    }
    if (IsMemberPresent(ctx, merge, target)) {
      // A file left as it is has its line already.
      const bool leftAsItIs = std::find(ctx.leftAsTheyAre.begin(), ctx.leftAsTheyAre.end(),
                                        textutil::UpperStr(packetName)) != ctx.leftAsTheyAre.end();
      if (!leftAsItIs) ctx.summary.AlreadyThere(packetName);
      continue;
    }
    ctx.engine.OpenPacket(merge.workPacket);
    ctx.StopOnStatus(ctx.engine.PacketStatus);
    const size_t length = ExtractPayloadMember(ctx, merge);
    ctx.engine.ClosePacket();
    AddMemberToPacket(ctx, merge, target, length);
    // A packet with no number left has its line already and takes nothing.
    if (std::find(merge.fullPackets.begin(), merge.fullPackets.end(), target) == merge.fullPackets.end())
      ctx.summary.Added(packetName);
  }
  if (merge.cursor != nullptr) ctx.summary.MergeStopped(merge.memberCounter, merge.workList->count);
}

}  // namespace updater
