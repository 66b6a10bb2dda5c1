// Converting old packets: the kind tests, unwrapping an LZH archive with the
// legacy reader, and rebuilding the message file as a format-3.0 packet
// that replaces the old file in one rename.
#include "updater/packet_conversion.h"

#include <algorithm>

#include "engine/content_id.h"
#include "engine/legacy_archive.h"
#include "engine/packet_messages.h"
#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/dos_search.h"
#include "host/exclusive_create.h"
#include "host/exit_chain.h"
#include "host/status_codes.h"
#include "textutil/capacities.h"
#include "textutil/cp437_case.h"
#include "textutil/files.h"
#include "textutil/numbers.h"
#include "textutil/paths.h"
#include "updater/in_directory.h"
#include "updater/message_file.h"
#include "updater/status_texts.h"
#include "updater/target_lock.h"

namespace updater {

namespace {

constexpr size_t kLeadBytes = 5;

// The first bytes of a file; false when it cannot be opened.
bool ReadLead(const std::string& path, uint8_t (&lead)[kLeadBytes], size_t& got) {
  host::DosFile file;
  if (file.Open(path, host::OpenMode::ReadOnly) != 0) return false;
  got = 0;
  file.Read(lead, kLeadBytes, got);
  file.Close();
  return true;
}

// Abandons an unfinished build however the conversion ends, by a stop
// through the exit chain or by unwinding, so that no half-made rewrite of
// the new file is left for the next run to take for a packet.
class BuildGuard {
 public:
  explicit BuildGuard(PacketEngine& engine)
      : engine_(engine), exitId_(host::AddExitProcedure([this] { Abandon(); })) {}
  ~BuildGuard() {
    Abandon();
    host::RemoveExitProcedure(exitId_);
  }
  BuildGuard(const BuildGuard&) = delete;
  BuildGuard& operator=(const BuildGuard&) = delete;
  void Finished() { done_ = true; }

 private:
  void Abandon() {
    if (done_) return;
    done_ = true;
    if (engine_.PacketStatus == 0) engine_.PacketStatus = status::kUserAbort;
    engine_.EndBuild();
  }
  PacketEngine& engine_;
  int exitId_;
  bool done_ = false;
};

// The conversion's text for a failed start of the new packet.
std::string BuildStopText(uint16_t code) {
  switch (status::Base(code)) {
    case status::kOutOfMemory: return "Insufficient memory";
    case status::kBadFormat: return "Bad VESK file format";
    default: return "ERROR : " + PacketMessage(code);
  }
}

void StopOnBuildStatus(UpdateContext& ctx, uint16_t code) {
  if (status::Base(code) != status::kOk) ctx.observer.Stop(BuildStopText(code));
}

// The messages of the old file, each frozen into the new packet as one
// member; returns the number of messages.
int ConvertMessages(UpdateContext& ctx, message_file::MessageFile& old, uint32_t recordCount,
                    const std::string& packetName) {
  PacketEngine& engine = ctx.engine;
  message_file::MessageHeaderRecord current;
  uint32_t contentId = 0;
  engine.SetHeaderHook([&](MemberHeader& header) {
    message_file::CopyMessageHeader(current, packetName, contentId, header);
  });
  int counter = 0;
  for (uint32_t number = 2; number < recordCount;) {
    if (const host::DosError error = old.ReadRecord(number, current.bytes)) ctx.StopOnStatus(error);
    const int32_t blockCount = current.BlockCount();
    if (current.OpensMessage() && blockCount > 0) {
      host::DosError error = 0;
      const size_t length = old.ReadMessageText(ctx.textBuffer, number, blockCount, recordCount, error);
      if (error != 0) ctx.StopOnStatus(error);
      counter++;
      const std::string memberFile = NumberedMemberName(counter);
      contentId = ContentId(ctx.textBuffer.data(), length);
      InDirectory private_(ctx.memberDirectory);
      if (private_.Error() != 0) ctx.StopOnStatus(private_.Error());
      {
        host::DosFile file;
        if (file.Create(memberFile) == 0) {
          file.Write(ctx.textBuffer.data(), length);
          file.Close();
        }
      }
      MemberHeader header;
      engine.FreezeFile(memberFile, header);
      const uint16_t frozen = engine.PacketStatus;
      textutil::DeleteFile(memberFile);
      ctx.StopOnStatus(frozen);
    }
    ctx.observer.ConversionProgress(number, recordCount);
    // Clamped: any step past the last record ends the scan alike.
    number = static_cast<uint32_t>(std::min<int64_t>(int64_t{number} + std::max(blockCount, 1), recordCount));
  }
  engine.SetHeaderHook(nullptr);
  return counter;
}

// Deletes a file when it goes: the message file taken out of an archive.
class RemovedAtEnd {
 public:
  explicit RemovedAtEnd(std::string name) : name_(std::move(name)) {}
  ~RemovedAtEnd() {
    if (!name_.empty()) textutil::DeleteFile(name_);
  }
  RemovedAtEnd(const RemovedAtEnd&) = delete;
  RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

 private:
  std::string name_;
};

// The title appended to the finished new packet, which must then open and
// hold its members; the status of the first step that fails.
uint16_t FinishNewPacket(const std::string& newFile, TitleRecord& title, int messages) {
  PacketEngine probe;
  probe.OpenPacket(newFile);
  if (probe.PacketStatus == 0) probe.AppendTitle(title, static_cast<int16_t>(messages));
  probe.ClosePacket();
  if (probe.PacketStatus != 0) return probe.PacketStatus;
  probe.OpenPacketForReading(newFile);
  OwnedDirectory members;
  TitleRecord back;
  if (probe.PacketStatus == 0) probe.LoadDirectory(members, nullptr);
  if (probe.PacketStatus == 0) probe.ReadTitle(back);
  if (probe.PacketStatus == 0 && members->head == nullptr) probe.PacketStatus = status::kBadFormat;
  probe.ClosePacket();
  return probe.PacketStatus;
}

// A file that is neither a packet nor a message file (or one whose messages
// give no member) is kept as it is and named once, in a line of the run.
bool LeaveAsItIs(UpdateContext& ctx, const std::string& source, const std::string& path) {
  ctx.observer.CloseOldPacket(source);
  ctx.observer.ConversionEnded();
  // Every packet lies in the packet directory: its name alone tells it, however the path is spelt.
  const std::string name = textutil::JustFilename(path);
  const std::string key = textutil::UpperStr(name);
  if (std::find(ctx.leftAsTheyAre.begin(), ctx.leftAsTheyAre.end(), key) == ctx.leftAsTheyAre.end()) {
    ctx.leftAsTheyAre.push_back(key);
    ctx.observer.Line(name + ": not a packet and not a message file, left as it is\n");
  }
  return false;
}

}  // namespace

bool LeadIsWrappedArchive(const uint8_t* bytes, size_t count) {
  if (count >= 2 && bytes[0] == 'P' && bytes[1] == 'K') return true;
  return count >= kLeadBytes && bytes[3] == 'l' && bytes[4] == 'h';
}

bool IsFormat30Packet(UpdateContext& ctx, const std::string& path) {
  // The engine's own test, as every reader applies it: a packet may have
  // bytes before its first header, and one whose members were all deleted
  // is its end byte and title.
  PacketEngine probe;
  probe.OpenPacketForReading(path);
  if (probe.PacketStatus != 0 && probe.PacketStatus != status::kNotAPacket) ctx.observer.Stop("Error Check VESK pack");
  return probe.PacketStatus == 0;
}

bool IsWrappedArchive(UpdateContext& ctx, const std::string& path) {
  uint8_t lead[kLeadBytes];
  size_t got = 0;
  if (!ReadLead(path, lead, got)) ctx.observer.Stop("Error Extracting VESK pack");
  return LeadIsWrappedArchive(lead, got);
}

std::string NumberedMemberName(int number) { return textutil::NumberText(number, 4, true) + ".PAS"; }

void UnwrapPacket(UpdateContext& ctx, std::string& path) {
  if (!IsWrappedArchive(ctx, path)) return;
  PacketEngine& engine = ctx.engine;
  const std::string archive = host::FullPath(path);
  const std::string wanted = textutil::JustFilename(textutil::ForceExtension(archive, "___"));
  const std::string unpacked = textutil::AddBackslash(ctx.memberDirectory) + wanted;
  ctx.observer.DiscardTypedKeys();
  {
    // Only NAME.___ is taken out, and into the run's own directory: no file
    // beside the packet is created or replaced by another member, and a
    // NAME.___ left there is never taken for the archive's.
    InDirectory privateDir(ctx.memberDirectory);
    LegacyArchive reader(engine);
    engine.PacketStatus = privateDir.Error();
    textutil::DeleteFile(wanted);
    if (engine.PacketStatus == 0) reader.OpenLegacyPacket(archive);
    if (engine.PacketStatus == 0) reader.ExtractLegacyFiles(wanted);
    // No member of that name is the missing message file below, not a reader failure.
    if (engine.PacketStatus == status::kNoMatchingMember) engine.PacketStatus = 0;
    // The status is kept through the notice, so that the stop below names
    // the reader's failure rather than a missing file.
    if (const uint16_t failed = engine.PacketStatus) {
      ctx.observer.Notice("ERROR : VESK file. " + PacketMessage(failed));
      engine.PacketStatus = failed;
    }
    reader.CloseLegacyPacket();
  }
  if (engine.PacketStatus != 0 || !textutil::FileExists(unpacked)) {
    if (engine.PacketStatus == 0) engine.PacketStatus = status::kPacketExists;  // "Unable to create output file"
    ctx.observer.Stop("ERROR : VESK file. " + StatusText(engine.PacketStatus));
  }
  path = unpacked;
}

bool ConvertPacket(UpdateContext& ctx, std::string path) {
  PacketEngine& engine = ctx.engine;
  path = textutil::CutTo(path, textutil::kPathCapacity);
  std::string source = path;
  UnwrapPacket(ctx, source);
  const RemovedAtEnd unwrapped(source == path ? std::string() : source);

  ctx.observer.ConversionStarted();
  engine.SetFilterHook([](std::string&, MemberHeader&) { return true; });
  const std::string packetName = textutil::JustFilename(path);

  const std::string newFile = textutil::ForceExtension(path, "FIL");
  // A plain file there is an earlier run's unfinished conversion; anything
  // else is never written through.
  if (host::RemoveStalePlainFile(newFile) != 0) {
    engine.PrintNotAPlainFile(newFile);
    StopOnBuildStatus(ctx, status::kAccessDenied);
  }
  const std::shared_ptr<host::DosFile> oldFile = ctx.observer.OpenOldPacket(source);
  message_file::MessageFile old(*oldFile);
  uint32_t recordCount = 0;
  if (const host::DosError error = old.CountRecords(recordCount)) ctx.StopOnStatus(error);
  bool messageFile = false;
  if (const host::DosError error = old.OpensWithAMessage(recordCount, messageFile)) ctx.StopOnStatus(error);
  if (!messageFile) return LeaveAsItIs(ctx, source, path);

  message_file::Record first;
  old.ReadRecord(1, first);
  const message_file::PacketHeaderInfo info = message_file::ReadPacketHeaderRecord(first);
  TitleRecord title{};
  if (info.titled) {
    title.signature.Assign(packet::kTitleSignature);
    title.title.Assign(info.title);
    title.memberCount = static_cast<int16_t>(info.count);
  }
  ctx.observer.ConversionCounted(path, info.count);

  int messages = 0;
  {
    engine.BeginBuild(newFile);
    BuildGuard build(engine);
    StopOnBuildStatus(ctx, engine.PacketStatus);
    ctx.observer.ConversionProgress(0, recordCount);
    messages = ConvertMessages(ctx, old, recordCount, packetName);
    ctx.observer.MessagesConverted();
    build.Finished();
    engine.EndBuild();
  }
  ctx.StopOnStatus(engine.PacketStatus);
  if (messages == 0) {
    textutil::DeleteFile(newFile);
    return LeaveAsItIs(ctx, source, path);
  }
  // The new packet gets its title and is read back before it may replace
  // the old file, so the packet appears whole with its title or not at all.
  if (const uint16_t finished = FinishNewPacket(newFile, title, messages)) {
    textutil::DeleteFile(newFile);
    ctx.StopOnStatus(finished);
  }
  ctx.observer.CloseOldPacket(source);
  // The new packet replaces the old file in one step: a stop at any moment
  // leaves one of the two under the packet's name.
  if (const host::DosError error = engine.ReplacePacketWith(newFile, path)) ctx.StopOnStatus(error);
  ctx.observer.ConversionEnded();
  ctx.summary.Converted(packetName);
  return true;
}

void ConvertRemainingPackets(UpdateContext& ctx) {
  host::DirectorySearch search;
  host::SearchRec found;
  const std::string mask = textutil::JoinPath(ctx.packetDirectory, "*.VSK");
  for (host::DosError error = search.First(mask, host::attr::kAnyFile, found); error == 0;
       error = search.Next(found)) {
    if (ctx.observer.EscapePressed()) break;
    // A directory of such a name is no packet to convert.
    if (found.attributes & host::attr::kDirectory) continue;
    const std::string path = textutil::JoinPath(ctx.packetDirectory, found.name);
    TargetLock lock(ctx, path);
    if (lock.Found() && !IsFormat30Packet(ctx, path)) ConvertPacket(ctx, path);
  }
}

}  // namespace updater
