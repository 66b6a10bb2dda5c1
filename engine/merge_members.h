// The old packet's members an add merges with: their places, read in one
// walk that also copies them to the new packet, and the runs of them it keeps.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/packet_engine.h"
#include "engine/short_string.h"

// Where a member of the packet being rewritten stands, and its stored name:
// what the merge needs of every member, kept small and in one block because
// a packet may hold thousands of them.
struct MemberPlace {
  uint32_t headerPos = 0;
  uint32_t end = 0;  // one past its data
  ShortString<79> fileName;
};

// The bytes of the old packet from its first header to `end` that the
// header walk has already written at the start of the output.
struct WalkCopied {
  uint32_t first = 0;
  int64_t end = 0;
};

// The old members an add merges with: none for a new packet; a header that
// cannot be read is a bad format. The source stands at the first header.
// The walk copies the members to the output as it reads them: most adds
// keep the first members as they stand, often all of them.
std::vector<MemberPlace> MembersToMergeWith(PacketEngine& engine, WalkCopied& copied);

// The whole header of a member whose place was read (it was checked then).
MemberHeader HeaderAt(PacketEngine& engine, const MemberPlace& place);

// Kept members that stand one after the other in the old packet are copied
// as one run of bytes; their headers were checked when their places were read.
// The first flush, before anything else is written, takes from the walk's
// copy what the first run holds of it and cuts the output back to that.
class RunCopier {
 public:
  RunCopier(PacketEngine& engine, const WalkCopied& copied) : engine_(engine), copied_(copied) {}
  void Add(const MemberPlace& member);
  void Flush();

 private:
  void UseWalkCopy();

  PacketEngine& engine_;
  WalkCopied copied_;
  bool usedWalkCopy_ = false;
  bool pending_ = false;
  uint32_t begin_ = 0, end_ = 0;
};
