// The rewrite protocol: the packet read where it stands, the new one written
// beside it under a second name and renamed over it when complete and on disk.
#include "engine/packet_writer.h"

#include <sys/stat.h>

#include <array>
#include <new>

#include "engine/member_compress.h"
#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/exclusive_create.h"
#include "host/exit_chain.h"
#include "host/fatal_cleanup.h"
#include "textutil/capacities.h"
#include "textutil/paths.h"

namespace {

bool IsPlainFile(const std::string& name) {
  uint8_t attributes = 0;
  return host::GetAttributes(name, attributes) == 0 &&
         (attributes & (host::attr::kDirectory | host::attr::kVolumeLabel)) == 0;
}

size_t DirectoryLength(const std::string& path) {
  const size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? 0 : cut + 1;
}

}  // namespace

RewriteState& WriterState(PacketEngine& engine) {
  if (!engine.Rewrite) engine.Rewrite = std::make_shared<RewriteState>();
  return *engine.Rewrite;
}

RewriteNames RewriteNamesFor(const std::string& packetName) {
  const size_t dirLength = DirectoryLength(packetName);
  std::string stem = packetName;
  const size_t dot = stem.find_last_of('.');
  if (dot != std::string::npos && dot >= dirLength) stem.resize(dot);
  return {stem + ".)1(", stem + ".)2("};
}

host::DosError RecoverInterruptedRewrite(const PacketEngine& engine, const std::string& packetName) {
  if (packetName.empty()) return 0;
  const RewriteNames names = RewriteNamesFor(packetName);
  // A packet that bears a rewrite name itself (a copy kept under it) is no
  // leftover of its own: there is nothing to finish, and it is never erased.
  if (SameFileKey(names.source) == SameFileKey(packetName) || SameFileKey(names.output) == SameFileKey(packetName))
    return 0;
  if (!IsPlainFile(names.source)) return 0;
  if (IsPlainFile(packetName)) {
    // The new packet was flushed before its rename: when it reads whole, only
    // the last step, removing the old one, is missing. Otherwise both stay
    // and BeginRewrite says what to do.
    if (!PacketEngine::ReadsWhole(packetName)) return 0;
    const host::DosError error = host::EraseFile(names.source);
    if (error == 0)
      engine.Print("Finished an interrupted update of " + packetName + ": removed the old copy " + names.source +
                   "\n");
    return error;
  }
  const host::DosError error = host::RenameFile(names.source, packetName);
  if (error != 0) return error;
  // A D\NAME.)2( beside it was never put in place: the old packet wins.
  if (IsPlainFile(names.output)) host::EraseFile(names.output);
  host::SyncDirectoryOf(packetName);
  return 0;
}

namespace {

// The packet is replaced by a rename, which would put a file in the place
// of a link: a packet that is not a regular file under its own name is left
// as it is.
bool IsRegularUnderItsName(const std::string& name) {
  std::string hostPath;
  struct stat info;
  return host::HostPath(name, hostPath) == 0 && lstat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Finds the first header again: while the rewrite waited for the lock,
// another writer may have replaced the packet.
void FindFirstHeaderAgain(PacketEngine& engine) {
  int64_t size = 0;
  engine.PacketStatus = engine.PacketFile.Size(size);
  if (engine.PacketStatus != 0 || engine.NewPacket) return;
  // An empty file is a packet being made, by this run or the one before it.
  if (size == 0) {
    engine.NewPacket = true;
    engine.FirstHeaderPos = engine.NextHeaderPos = 0;
    return;
  }
  std::array<uint8_t, packet::kHeaderSearchBytes> lead{};
  size_t got = 0;
  engine.PacketStatus = engine.PacketFile.ReadAt(0, lead.data(), lead.size(), got);
  if (engine.PacketStatus != 0) return;
  if (!FindPacketStart(lead.data(), got, engine.FirstHeaderPos)) engine.PacketStatus = status::kNotAPacket;
  engine.NextHeaderPos = engine.FirstHeaderPos;
}

// The rewrite is over, finished or aborted.
void EndRewrite(RewriteState& rw) {
  rw.Buffers.reset();
  rw.Active = false;
  rw.OutputLock.Release();
  rw.OwnLock.Release();
  host::RemoveExitProcedure(rw.AbortOnExit);
  rw.AbortOnExit = 0;
  host::RemoveFatalCleanup(rw.RemoveOnFatal);
  rw.RemoveOnFatal = 0;
}

}  // namespace

void PacketEngine::BeginRewrite() {
  RewriteState& rw = WriterState(*this);
  ClosePacket();
  const RewriteNames names = RewriteNamesFor(PacketName);
  rw.SourceName = names.source;
  rw.OutputName = names.output;
  rw.CutBackError = 0;
  // A D\NAME.)1( still here may be the only copy of an earlier packet, so it
  // is never erased: the rewrite is refused and nothing changes.
  if (IsPlainFile(rw.SourceName)) {
    PacketStatus = kLeftoverExists;
    Print(PacketName + " does not read whole and " + rw.SourceName +
          " is left from an interrupted update: both are kept. Keep the good one under the name " + PacketName +
          " and remove the other.\n");
    return;
  }
  // The new packet is written under D\NAME.)2(: a packet kept under that
  // very name would be taken for its own leftover and removed.
  if (SameFileKey(rw.OutputName) == SameFileKey(PacketName) || SameFileKey(rw.SourceName) == SameFileKey(PacketName)) {
    PacketStatus = status::kAccessDenied;
    Print(PacketName + " bears the name its rewrite writes to: rename it to change it\n");
    return;
  }
  if (!IsRegularUnderItsName(PacketName)) {
    PacketStatus = status::kAccessDenied;
    if (host::HoldsOtherThanPlainFile(PacketName)) PrintNotAPlainFile(PacketName);
    return;
  }
  // One writer at a time: a program that holds no lock on the packet gets it
  // for the rewrite, and the packet is then read afresh.
  if (!HoldsPacketLock(PacketName)) {
    PacketStatus = AcquirePacketLock(rw.OwnLock, PacketName, false);
    if (PacketStatus != 0) return;
  }
  PacketStatus = PacketFile.Open(PacketName, host::OpenMode::ReadWrite);
  if (PacketStatus == 0) FindFirstHeaderAgain(*this);
  if (PacketStatus == 0) {
    rw.RemoveOnFatal = host::AddFatalRemoveUnfinished(rw.OutputName);
    // Private until it takes the packet's own permissions at the rename.
    PacketStatus = rw.OutputFile.Create(rw.OutputName, 0600);
    if (PacketStatus != 0 && host::HoldsOtherThanPlainFile(rw.OutputName)) PrintNotAPlainFile(rw.OutputName);
  }
  if (PacketStatus == 0) PacketStatus = rw.OutputLock.Lock(rw.OutputFile);
  if (PacketStatus != 0) {
    if (rw.OutputFile.IsOpen()) {
      rw.OutputFile.Close();
      host::EraseFile(rw.OutputName);
    }
    PacketFile.Close();
    EndRewrite(rw);
    return;
  }
  rw.Active = true;
  rw.AbortOnExit = host::AddExitProcedure([this] { AbortRewrite(); });
  rw.Buffers.reset(new (std::nothrow) RewriteBuffers);
  if (rw.Buffers && (!rw.Buffers->codecs.EncoderFor(CompressingMethod()) ||
                     !rw.Buffers->codecs.EncoderFor(StoringMethod())))
    rw.Buffers.reset();
  if (!rw.Buffers) {
    AbortRewrite();
    PacketStatus = status::kOutOfMemory;
  }
}

namespace {

// The new packet, complete, takes the packet's name in one rename, with the
// old packet's permissions and group, flushed to disk first, so that a crash
// leaves either the old packet or the complete new one under the name. The
// new packet's lock becomes the packet's before the old one is let go.
void PutNewPacketInPlace(PacketEngine& engine) {
  RewriteState& rw = WriterState(engine);
  uint16_t& result = engine.PacketStatus;
  if (result == 0) result = rw.OutputFile.TakePermissionsOf(engine.PacketFile);
  if (result == 0) result = rw.OutputFile.Sync();
  if (result == 0) result = rw.OutputFile.Close();
  if (result == 0) result = host::ReplaceFile(rw.OutputName, engine.PacketName);
  if (result != 0) {
    engine.AbortRewrite();
    return;
  }
  host::SyncDirectoryOf(engine.PacketName);
  if (!rw.OwnLock.Held()) engine.TakeOverPacketLock(rw.OutputLock);
  engine.PacketFile.Close();
  EndRewrite(rw);
}

}  // namespace

void PacketEngine::FinishRewrite() {
  RewriteState& rw = WriterState(*this);
  if (!rw.Active) return;
  if (rw.CutBackError != 0) {
    PacketStatus = rw.CutBackError;
    AbortRewrite();
    return;
  }
  const uint8_t endByte = packet::kEndByte;
  PacketStatus = rw.OutputFile.Write(&endByte, 1);
  // The title goes in before the packet is put in place, never after it, and
  // at the end of the file as an append puts it: bytes a stored member left
  // beyond the end byte stay before it.
  TitleRecord title = DefaultTitle();
  if (PacketStatus == 0 && TitleHook && TitleHook(title)) {
    int64_t size = 0;
    PacketStatus = rw.OutputFile.Size(size);
    if (PacketStatus == 0) PacketStatus = rw.OutputFile.Seek(size);
    if (PacketStatus == 0) PacketStatus = WriteTitleRecord(rw.OutputFile, title);
  }
  PutNewPacketInPlace(*this);
}

void PacketEngine::ReplaceTitle(TitleRecord& title, int16_t count) {
  PacketStatus = 0;
  if (!PacketFile.IsOpen()) return;
  BeginRewrite();
  if (PacketStatus != 0) return;
  // Measured once the rewrite holds the packet: it may have changed before.
  int64_t size = 0;
  PacketStatus = PacketFile.Size(size);
  if (PacketStatus == 0 && size > UINT32_MAX) PacketStatus = status::kBadFormat;
  // The members are walked to the end byte first, as every other rewrite
  // does: a packet cut short (its last bytes may still read as a title) is
  // damage to report, not a packet to give a new title.
  MemberHeader header;
  uint32_t dataPos = 0;
  NextHeaderPos = FirstHeaderPos;
  while (PacketStatus == 0 && size > 0 && ReadMemberHeader(header, dataPos)) {
  }
  // An empty packet gets no title, as with AppendTitle.
  if (PacketStatus != 0 || size == 0) {
    const uint16_t kept = PacketStatus;
    AbortRewrite();
    PacketStatus = kept;
    return;
  }
  CopySourceRange(*this, 0, static_cast<uint32_t>(size));
  title.memberCount = count;
  if (PacketStatus == 0) PacketStatus = WriteTitleRecord(WriterState(*this).OutputFile, title);
  PutNewPacketInPlace(*this);
}

void PacketEngine::AbortRewrite() {
  RewriteState& rw = WriterState(*this);
  if (!rw.Active) return;
  rw.OutputFile.Close();
  host::EraseFile(rw.OutputName);
  PacketFile.Close();
  EndRewrite(rw);
}

// Runs of kept members are copied by the host in large chunks (in the
// kernel where it can), which spares the rewrite most of its system calls.
void CopySourceRange(PacketEngine& engine, uint32_t from, uint32_t to) {
  RewriteState& rw = WriterState(engine);
  engine.PacketStatus = engine.PacketFile.CopyRangeTo(rw.OutputFile, from, to - from);
}

void PacketEngine::CopyMember() {
  RewriteState& rw = WriterState(*this);
  MemberHeader header;
  uint32_t dataPos = 0;
  if (!ReadMemberHeader(header, dataPos)) return;
  std::array<uint8_t, 257> onDisk{};
  const size_t headerBytes = EncodeOnDiskHeader(header, onDisk);
  PacketStatus = rw.OutputFile.Write(onDisk.data(), headerBytes);
  if (PacketStatus == 0) CopySourceRange(*this, dataPos, dataPos + header.packedSize);
}

void BeginCompressingRewrite(PacketEngine& engine) {
  engine.PacketStatus = 0;
  WriterState(engine).ProgressOn = static_cast<bool>(engine.ProgressHook);
  engine.OptionsOn(optCompressing);
  engine.OptionsOff(optDeleting);
  engine.BeginRewrite();
}

void PacketEngine::BeginBuild(const std::string& name) {
  RewriteState& rw = WriterState(*this);
  const std::string packetName = textutil::CutTo(name, textutil::kPathCapacity);
  PacketStatus = 0;
  OpenPacket(packetName);
  if (PacketStatus == status::kFileNotFound) CreatePacket(packetName);
  if (PacketStatus != 0) return;
  BeginCompressingRewrite(*this);
  if (PacketStatus != 0) return;
  PacketStatus = PacketFile.Seek(FirstHeaderPos);
  if (PacketStatus != 0) {
    AbortRewrite();
    return;
  }
  if (OpenNoticeHook) OpenNoticeHook(PacketName);
  rw.BuildOpen = true;
}

void PacketEngine::EndBuild() {
  RewriteState& rw = WriterState(*this);
  if (!rw.BuildOpen) return;
  // After a failed FreezeFile the output may end in a broken member.
  if (PacketStatus == 0)
    FinishRewrite();
  else
    AbortRewrite();
  ClosePacket();
  rw.BuildOpen = false;
}
