// The packet rewrite: its state (the packet read where it stands, the new one
// written beside it, work buffers) and the recovery of an older rewrite.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/compression_methods.h"
#include "engine/packet_engine.h"
#include "host/dos_file.h"
#include "host/file_lock.h"

// A candidate whose stored name another member already has, and a rewrite
// whose D\NAME.)1( (the old packet of an older, rename-aside rewrite) is
// still there: both "File Already Exists".
constexpr status::Code kMemberNameTaken = status::kFileExists;
constexpr status::Code kLeftoverExists = status::kFileExists;

// Buffers a rewrite allocates at its start and releases at its end: the
// encoders of the methods it writes, made when it starts.
struct RewriteBuffers {
  MethodCodecs codecs;
};

struct RewriteState {
  host::DosFile OutputFile;
  std::string SourceName;  // D\NAME.)1(: never written; a leftover of it stops the rewrite
  std::string OutputName;  // D\NAME.)2(: the new packet being written
  bool Active = false;
  // The new packet's lock, taken when it is created: it becomes the packet's
  // lock at the rename, so the name is never unlocked while a writer works.
  host::FileLock OutputLock;
  // The packet's lock when the program held none: the rewrite takes it for
  // itself and lets go of it at its end.
  host::FileLock OwnLock;
  // The exit-chain procedure that aborts the rewrite when the program ends
  // inside it (a stop, end of input at a question, a stop signal): the
  // unfinished D\NAME.)2( goes, the packet is untouched.
  int AbortOnExit = 0;
  // Its last-resort twin, for a fatal signal that gives the chain no chance.
  int RemoveOnFatal = 0;
  bool ProgressOn = false;
  bool BuildOpen = false;
  ProgressReport Progress;  // the step may be changed by the progress hook
  std::unique_ptr<RewriteBuffers> Buffers;
  // The member FreezeFile is writing: where it starts, its compressed size and CRC.
  int64_t MemberStart = 0;
  uint32_t CodeSize = 0;
  uint32_t UnpackedSize = 0;
  uint16_t Crc = 0;
  // Why a failed member could not be cut back out of the output: the
  // rewrite can then only be aborted.
  host::DosError CutBackError = 0;
};

// The engine's rewrite state, made on first use.
RewriteState& WriterState(PacketEngine& engine);

// The start of an add, freshen or build: status cleared, progress on when a
// progress hook is installed, optCompressing on, then BeginRewrite.
void BeginCompressingRewrite(PacketEngine& engine);

// Copies the old packet's bytes [from, to) to the end of the new one by the
// host's range copy; sets PacketStatus (100 for a short read).
void CopySourceRange(PacketEngine& engine, uint32_t from, uint32_t to);

// D\NAME.)1( and D\NAME.)2( for a packet D\NAME.EXT.
struct RewriteNames {
  std::string source;
  std::string output;
};
RewriteNames RewriteNamesFor(const std::string& packetName);

// A D\NAME.)1( left by an interrupted rewrite of the older kind, which
// renamed the packet aside. When the packet is missing, that file is the
// only copy of the old packet: it is renamed back (and a
// partial D\NAME.)2( removed). When the packet is there and reads whole, the
// rewrite stopped after putting it in place: the leftover is removed and a
// notice says so. Otherwise nothing is touched. Returns 0 or the error.
host::DosError RecoverInterruptedRewrite(const PacketEngine& engine, const std::string& packetName);

// Stores the signature into the record and writes its 129 bytes at the
// file's position.
host::DosError WriteTitleRecord(host::DosFile& file, TitleRecord& title);
