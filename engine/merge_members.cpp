// The old packet's members an add merges with: the walk that reads their
// places and copies them, and the copying of the runs the new packet keeps.
#include "engine/merge_members.h"

#include <algorithm>
#include <new>

#include "engine/packet_writer.h"

namespace {

// The places of all members, walking the headers from the first.
std::vector<MemberPlace> ReadMemberPlaces(PacketEngine& engine) {
  std::vector<MemberPlace> places;
  engine.NextHeaderPos = engine.FirstHeaderPos;
  MemberHeader header;
  uint32_t dataPos = 0;
  try {
    // Room for a member per kilobyte up front: a vector grown by copying
    // while the walk's writer runs makes every copy unmap pages under it.
    // Room not used is never touched, so it costs no memory.
    int64_t size = 0;
    if (engine.PacketFile.Size(size) == 0) places.reserve(static_cast<size_t>(std::min<int64_t>(size / 1024, 1 << 20)));
    while (engine.ReadMemberHeader(header, dataPos))
      places.push_back({dataPos - header.headerSize - 2u, engine.NextHeaderPos, header.fileName});
  } catch (const std::bad_alloc&) {
    engine.PacketStatus = status::kOutOfMemory;
  }
  return places;
}

}  // namespace

std::vector<MemberPlace> MembersToMergeWith(PacketEngine& engine, WalkCopied& copied) {
  std::vector<MemberPlace> members;
  copied = {engine.FirstHeaderPos, engine.FirstHeaderPos};
  if (engine.NewPacket) {
    engine.NewPacket = false;
  } else {
    engine.StartWalkCopy(WriterState(engine).OutputFile, engine.FirstHeaderPos);
    members = ReadMemberPlaces(engine);
    const host::DosError copyError = engine.StopWalkCopy(copied.end);
    if (engine.PacketStatus != 0 && engine.PacketStatus != status::kOutOfMemory)
      engine.PacketStatus = status::kBadFormat;
    if (engine.PacketStatus == 0) engine.PacketStatus = copyError;
  }
  if (engine.PacketStatus == 0) engine.PacketStatus = engine.PacketFile.Seek(engine.FirstHeaderPos);
  return members;
}

MemberHeader HeaderAt(PacketEngine& engine, const MemberPlace& place) {
  MemberHeader header;
  uint32_t dataPos = 0;
  engine.NextHeaderPos = place.headerPos;
  if (!engine.ReadMemberHeader(header, dataPos) && engine.PacketStatus == 0) engine.PacketStatus = status::kBadFormat;
  return header;
}

void RunCopier::Add(const MemberPlace& member) {
  if (pending_ && member.headerPos != end_) Flush();
  if (!pending_) begin_ = member.headerPos;
  end_ = member.end;
  pending_ = true;
}

void RunCopier::Flush() {
  if (!usedWalkCopy_ && engine_.PacketStatus == 0) UseWalkCopy();
  if (pending_ && begin_ < end_ && engine_.PacketStatus == 0) CopySourceRange(engine_, begin_, end_);
  pending_ = false;
}

void RunCopier::UseWalkCopy() {
  usedWalkCopy_ = true;
  int64_t kept = 0;
  if (pending_ && begin_ == copied_.first && copied_.end > copied_.first) {
    kept = std::min<int64_t>(end_, copied_.end) - copied_.first;
    begin_ += static_cast<uint32_t>(kept);
  }
  host::DosFile& output = WriterState(engine_).OutputFile;
  engine_.PacketStatus = output.Seek(kept);
  if (engine_.PacketStatus == 0) engine_.PacketStatus = output.Truncate();
}
