// What the update run reports and asks while it goes, one method per moment:
// the program's screens draw it, a recorder keeps it for tests and fuzzing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "host/dos_file.h"

namespace updater {

class UpdateObserver {
 public:
  virtual ~UpdateObserver() = default;

  // The run, in its order.
  virtual void RunStarted() = 0;      // before the payload is looked at
  virtual void WorkListLoaded() = 0;  // the payload's members are known
  // Where the operator's packets are assumed to be.
  virtual std::string FindPacketDirectory() = 0;
  // Asks for the packet directory, `directory` offered and edited in place;
  // false when the question is left without Enter.
  virtual bool AskPacketDirectory(std::string& directory) = 0;
  virtual void RunEnded() = 0;  // before the summary lines
  // The release notes; false when there is no memory to show them.
  virtual bool ShowNotes(const std::string& file) = 0;

  // The merge into the packets of `directory` (in full), then each payload
  // member as it is visited.
  virtual void MergeStarted(const std::string& directory, const std::string& workPacket) = 0;
  virtual void MemberVisited(int counter, int total, const std::string& packetName, const std::string& subject) = 0;

  // One old packet's conversion: started, the packet's claimed count read,
  // at each record the scan reaches (0 when the new packet is begun), every
  // message converted, and ended (converted or left as it is).
  virtual void ConversionStarted() = 0;
  virtual void ConversionCounted(const std::string& path, int32_t items) = 0;
  virtual void ConversionProgress(uint32_t record, uint32_t records) = 0;
  virtual void MessagesConverted() = 0;
  virtual void ConversionEnded() = 0;

  // Another program writes a target packet: asked at each step of the wait
  // (at 0 ms first) whether to wait on; told when the lock is taken or given up.
  virtual bool KeepWaitingForLock(const std::string& packet, int64_t waitedMs) = 0;
  virtual void LockWaitOver() = 0;

  // At any moment.
  virtual bool EscapePressed() = 0;     // asked between members and between packets
  virtual void DiscardTypedKeys() = 0;  // keys typed so far answer nothing that follows
  virtual void Line(const std::string& text) = 0;    // a line of the run's output
  virtual void Notice(const std::string& text) = 0;  // a message the operator acknowledges
  [[noreturn]] virtual void Stop(const std::string& text) = 0;  // the message, then the end with exit code 1
  [[noreturn]] virtual void Halt(int code) = 0;                 // the end with `code`, without a message

  // What only the program's surroundings can tell.
  virtual int64_t FreeSpace() = 0;  // bytes free where the work file goes; -1 when it cannot be told
  // An old packet opened for reading and writing; a failure never comes back.
  virtual std::shared_ptr<host::DosFile> OpenOldPacket(const std::string& path) = 0;
  virtual void CloseOldPacket(const std::string& path) = 0;
};

}  // namespace updater
