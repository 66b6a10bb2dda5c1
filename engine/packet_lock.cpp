// The packet's write lock: taken by a program for its whole work on a packet
// (or by a rewrite for itself), moved to each new packet that takes the name.
#include <utility>

#include "engine/packet_engine.h"
#include "engine/packet_writer.h"
#include "host/dos_fs.h"
#include "textutil/capacities.h"
#include "textutil/files.h"
#include "textutil/paths.h"

host::DosError PacketEngine::AcquirePacketLock(host::FileLock& lock, const std::string& name, bool create) const {
  const std::string packetName = textutil::CutTo(name, textutil::kPathCapacity);
  // A missing packet whose old copy an interrupted rewrite left aside is
  // that copy: it must never be taken for a packet to make anew.
  if (!textutil::FileExists(packetName)) RecoverInterruptedRewrite(*this, packetName);
  return lock.Acquire(packetName, create, [this, &packetName](int64_t waitedMs) {
    if (LockWaitHook) return LockWaitHook(packetName, waitedMs);
    if (waitedMs == 0) Print("waiting for " + packetName + ", in use by another program\n");
    return waitedMs < host::ScriptedLockWaitMs();
  });
}

void PacketEngine::LockPacket(const std::string& name, bool create) {
  PacketStatus = AcquirePacketLock(packetLock_, name, create);
}

void PacketEngine::UnlockPacket() { packetLock_.Release(); }

bool PacketEngine::HoldsPacketLock(const std::string& name) const { return packetLock_.Covers(name); }

void PacketEngine::TakeOverPacketLock(host::FileLock& newFileLock) {
  if (packetLock_.Held()) packetLock_ = std::move(newFileLock);
}

host::DosError PacketEngine::ReplacePacketWith(const std::string& newFile, const std::string& name) {
  host::FileLock newFileLock;
  if (HoldsPacketLock(name)) {
    host::DosFile file;
    if (host::DosError error = file.Open(newFile, host::OpenMode::ReadOnly)) return error;
    if (host::DosError error = newFileLock.Lock(file)) return error;
  }
  if (host::DosError error = host::ReplaceFile(newFile, name)) return error;
  host::SyncDirectoryOf(name);
  if (newFileLock.Held()) TakeOverPacketLock(newFileLock);
  return 0;
}

void PacketEngine::PrintNotAPlainFile(const std::string& name) const {
  Print(name + " is not a plain file (a link, a directory or a device): nothing is written through it\n");
}
