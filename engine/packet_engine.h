// The packet engine: the open packet, its read cursor, the status word, the
// option word with its lock mask and the program's hook slots.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/masks.h"
#include "engine/packet_directory.h"
#include "engine/packet_format.h"
#include "host/dos_file.h"
#include "host/file_lock.h"
#include "host/outside_output.h"
#include "host/status_codes.h"
#include "host/write_behind.h"

// Option bits of PacketOptions.
constexpr uint16_t optKeepPaths = 1;     // extraction keeps stored directories
constexpr uint16_t optStripPaths = 8;    // names are stored without their directory
constexpr uint16_t optCompressing = 256; // an add or freshen is running
constexpr uint16_t optDeleting = 512;    // a delete is running

using OpenNoticeFn = std::function<void(const std::string& packetName)>;
using MemberNoticeFn = std::function<void(char method, const std::string& name)>;
using ProgressFn = std::function<bool(uint32_t done, uint32_t total)>;
// May replace the candidate by another file to compress in its place.
using FilterFn = std::function<bool(std::string& candidate, MemberHeader& header)>;
using ResultFn = std::function<bool(const MemberHeader& header, uint16_t status)>;
using HeaderFn = std::function<void(MemberHeader& header)>;
using OutputSinkFn = std::function<void(const uint8_t* data, size_t length)>;
// Fills the title record a rewrite writes into the new packet; false writes none.
using TitleFn = std::function<bool(TitleRecord& title)>;
using LineOutputFn = std::function<void(std::string_view text)>;
// Asked while another program holds the packet's write lock, with how long
// this run has waited (first with 0, when a notice is due); false gives up.
using LockWaitFn = std::function<bool(const std::string& packetName, int64_t waitedMs)>;

// What an extraction needs of a member, whichever container it comes from.
struct ExtractRequest {
  uint32_t dataPos = 0;
  std::array<char, 5> method{};  // the header's, found in the method table
  uint32_t packedSize = 0;
  uint32_t unpackedSize = 0;
  uint16_t crc16 = 0;
  uint16_t time = 0;
  uint16_t date = 0;
};

// The request for a member whose data start at `dataPos`, from its header
// (a packet's or a legacy archive's: both name these fields alike).
template <typename Header>
ExtractRequest ExtractRequestFor(const Header& header, uint32_t dataPos) {
  ExtractRequest request;
  request.dataPos = dataPos;
  request.method = header.method;
  request.packedSize = header.packedSize;
  request.unpackedSize = header.unpackedSize;
  request.crc16 = header.crc16;
  request.time = header.time;
  request.date = header.date;
  return request;
}

// Work buffers and state of a rewrite; defined with the writer.
struct RewriteState;
class MethodCodecs;
class ByteSource;

class PacketEngine {
 public:
  PacketEngine();
  ~PacketEngine();
  PacketEngine(const PacketEngine&) = delete;
  PacketEngine& operator=(const PacketEngine&) = delete;

  // ---- State (names as the rest of the system uses them) ----
  host::DosFile PacketFile;
  std::string PacketName;        // at most 79 characters
  uint32_t FirstHeaderPos = 0;
  uint32_t NextHeaderPos = 0;
  bool NewPacket = false;
  uint16_t DisplayWidth = 80;
  uint16_t PacketStatus = 0;

  // ---- Options ----
  void OptionsOn(uint16_t bits);
  void OptionsOff(uint16_t bits);
  bool OptionsAreOn(uint16_t bits) const;
  uint16_t PacketOptions() const { return options_; }
  uint16_t LockedOptions = 0;  // bits that OptionsOn/OptionsOff leave alone

  // ---- Hooks (an empty slot is not called) ----
  void SetOpenNoticeHook(OpenNoticeFn fn) { OpenNoticeHook = std::move(fn); }
  void SetMemberNoticeHook(MemberNoticeFn fn) { MemberNoticeHook = std::move(fn); }
  void SetProgressHook(ProgressFn fn) { ProgressHook = std::move(fn); }
  void SetFilterHook(FilterFn fn) { FilterHook = std::move(fn); }
  void SetResultHook(ResultFn fn) { ResultHook = std::move(fn); }
  void SetHeaderHook(HeaderFn fn) { HeaderHook = std::move(fn); }
  void SetOutputSink(OutputSinkFn fn) { OutputSink = std::move(fn); }
  void SetTitleHook(TitleFn fn) { TitleHook = std::move(fn); }
  void SetLockWaitHook(LockWaitFn fn) { LockWaitHook = std::move(fn); }
  OpenNoticeFn OpenNoticeHook;
  MemberNoticeFn MemberNoticeHook;
  ProgressFn ProgressHook;
  FilterFn FilterHook;
  ResultFn ResultHook;
  HeaderFn HeaderHook;
  OutputSinkFn OutputSink;
  TitleFn TitleHook;
  LockWaitFn LockWaitHook;

  // Where the engine's own lines (notices, progress, results) go: a program
  // with a console routes them through it so that they are kept in order
  // with its other output; empty means standard output.
  void SetLineOutput(LineOutputFn fn) { LineOutput = std::move(fn); }
  LineOutputFn LineOutput;
  void Print(std::string_view text) const;

  // The current member header (the record hooks are handed).
  MemberHeader Header;
  // While an add or freshen asks the filter hook: the place (1-based) in the
  // old packet of the member the file would replace; 0 for a new member.
  int32_t MemberNumber = 0;

  // ---- Packet file (packet_reading.cpp) ----
  void OpenPacket(const std::string& name);
  // OpenPacket for programs that only read: the file is opened read-only
  // (a write-protected packet still lists) and nothing on disk is changed,
  // not even a leftover of an interrupted rewrite.
  void OpenPacketForReading(const std::string& name);
  // OpenPacketForReading of a packet's bytes in memory, kept by the caller
  // while the packet is open: the walk, the title and the extraction read
  // them as they would the file. Nothing can be written to it.
  void OpenPacketInMemory(const std::string& name, const uint8_t* bytes, size_t size);
  void CreatePacket(const std::string& name);
  void ClosePacket();
  // The header at NextHeaderPos; false at the end byte (status 0) or on error.
  bool ReadMemberHeader(MemberHeader& header, uint32_t& dataPos);
  // From now on the header walk also writes every byte it reads of the
  // packet file from `from` on to `output`, in order and without gaps, so
  // that members a rewrite keeps as they stand are read only once. Stopped
  // by StopWalkCopy, which gives where the bytes copied end and the error
  // that stopped the copy early, if one did (the walk itself goes on).
  void StartWalkCopy(host::DosFile& output, int64_t from);
  host::DosError StopWalkCopy(int64_t& end);
  void ReadTitle(TitleRecord& title);
  void AppendTitle(TitleRecord& title, int16_t count);
  // AppendTitle without a window: the packet is copied whole under its
  // rewrite name with the record appended, then put in place, so a crash
  // leaves the packet with its old title or its new one. Closes the packet.
  void ReplaceTitle(TitleRecord& title, int16_t count);
  // True when the header walk of the file reaches the end byte and what
  // follows it is nothing or ends in a valid title record.
  static bool ReadsWhole(const std::string& name);

  // ---- Write lock (packet_lock.cpp) ----
  // One writer at a time per packet: takes the packet's lock, which this
  // engine then holds until UnlockPacket, its destruction or the end of the
  // process (the kernel drops it however the process ends). A packet that
  // is missing while an interrupted rewrite's D\NAME.)1( is there is put
  // back first. A missing packet is 2, unless `create`: an empty file is
  // then made under the lock. While another program writes the packet,
  // LockWaitHook is asked; without one, a line says so and the wait lasts
  // up to VESKWAIT seconds. Giving up is 33. A rewrite of a packet whose
  // lock is not held takes it for the rewrite.
  void LockPacket(const std::string& name, bool create);
  void UnlockPacket();
  // True when this engine holds the lock of the file `name` stands for.
  bool HoldsPacketLock(const std::string& name) const;
  // The lock of a complete new file that has just taken the locked packet's
  // name becomes the packet's lock; the old file's is let go.
  void TakeOverPacketLock(host::FileLock& newFileLock);
  // Puts the complete file `newFile` in the place of the packet `name` in
  // one rename; the packet's lock, when held, moves with it.
  host::DosError ReplacePacketWith(const std::string& newFile, const std::string& name);
  // The line for a name where a plain file was expected (a link, a
  // directory, a device): nothing is written through it.
  void PrintNotAPlainFile(const std::string& name) const;
  // LockPacket's wait, into a lock of the caller's (a rewrite's own).
  host::DosError AcquirePacketLock(host::FileLock& lock, const std::string& name, bool create) const;

  // ---- Masks (masks.cpp) ----
  bool AddMask(const std::string& mask, MaskList& list, bool expand);
  bool AddMaskExpanded(const std::string& mask, MaskList& list) { return AddMask(mask, list, true); }
  bool AddMaskPlain(const std::string& mask, MaskList& list) { return AddMask(mask, list, false); }
  void ExpandMasks(const MaskList& masks, MaskList& files);

  // ---- Directory (packet_directory.cpp) ----
  void InitDirectory(MemberDirectory& dir);
  void LoadDirectory(MemberDirectory& dir, const MaskList* selection);
  void LoadDirectorySorted(MemberDirectory& dir, const MaskList* selection, int key);
  bool FindMemberByNumber(int number, MemberHeader& header);

  // ---- Extraction (member_extract.cpp) ----
  void ExtractMember(const DirectoryEntry& entry, const std::string& outputName);
  // The same from any open container file (the legacy reader uses it).
  void ExtractFrom(host::DosFile& source, const ExtractRequest& request, const std::string& outputName);
  // Creates the output for a name from outside data, by the rules of
  // host::OutsideOutput: no link followed, with optKeepPaths missing
  // directories made, never the packet or `source` being read; an existing
  // plain file is replaced at Commit when ReplaceExistingOutputs is set
  // (otherwise refused: 80).
  host::DosError CreateOutputFile(host::OutsideOutput& output, const std::string& name,
                                  const host::DosFile* source = nullptr);
  bool ReplaceExistingOutputs = true;

  // ---- Rewrite, defined by the writer (packet_writer.cpp, packet_update.cpp, member_compress.cpp) ----
  void BeginRewrite();
  void FinishRewrite();
  void AbortRewrite();
  void CopyMember();
  void AddFiles(const MaskList& selection);
  void AddFile(const std::string& name);
  void FreshenMembers();
  void DeleteMembers(const MaskList& selection);
  void BeginBuild(const std::string& name);
  void EndBuild();
  void FreezeFile(const std::string& fileName, MemberHeader& header);
  // The writer's state: OutputFile, ProgressOn, BuildOpen and the work
  // buffers live in RewriteState (shared_ptr: destructible while incomplete here).
  std::shared_ptr<RewriteState> Rewrite;

 private:
  // Bytes of the packet file the header walk has read ahead, so that many
  // headers come from one read; forgotten whenever the packet file changes.
  struct ReadAhead {
    std::unique_ptr<uint8_t[]> own;  // the walk's own block, made on first use
    size_t ownCapacity = 0;
    uint8_t* bytes = nullptr;  // the block read: `own`, or the copy's while a walk copies
    size_t capacity = 0;       // of `bytes`
    std::string fileName;      // the file they were read from; empty when none
    int64_t start = 0;
    size_t length = 0;
  };
  // True when the bytes at `position`, up to `want` of them or to the end of
  // the file, are in the read-ahead (read now if they were not).
  bool ReadAheadHolds(int64_t position, size_t want);
  void ForgetReadAhead() { readAhead_.fileName.clear(); }
  struct WalkCopy {
    std::unique_ptr<host::WriteBehind> writer;  // none while no copy runs
    int64_t end = 0;                            // the packet's bytes before this are queued for the output
  };
  void ExtendWalkCopy();
  // OpenPacket's work on PacketName once a leftover has been seen to.
  void OpenPacketFile(host::OpenMode mode = host::OpenMode::ReadWrite);
  // The first member header among the packet's leading bytes, or 9965.
  void FindFirstMember(const uint8_t* lead, size_t got);
  // The open packet's bytes, from its file or from memory.
  bool PacketIsOpen() const { return memory_ != nullptr || PacketFile.IsOpen(); }
  const std::string& PacketSourceName() const { return memory_ != nullptr ? PacketName : PacketFile.Name(); }
  host::DosError ReadPacketAt(int64_t position, uint8_t* buffer, size_t count, size_t& got);
  host::DosError PacketSize(int64_t& size) const;

  // The decoding of a member's data from `data` to the output, a file
  // unless the OutputSink is set; `container` is the file read, when one is.
  void Extract(ByteSource& data, const ExtractRequest& request, const std::string& outputName,
               const host::DosFile* container);

  uint16_t options_ = 0;
  const uint8_t* memory_ = nullptr;  // the packet's bytes when it is read from memory
  size_t memorySize_ = 0;
  ReadAhead readAhead_;
  WalkCopy walkCopy_;
  host::FileLock packetLock_;
  // The decoders, made by the first extraction and kept for the next.
  std::unique_ptr<MethodCodecs> codecs_;
};
