// One pass over a packet's member headers for the reading commands: every
// member with its number and offsets, where and why the walk stopped, and
// the state of the title record behind the end byte.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/packet_engine.h"

namespace collection {

struct WalkedMember {
  int number = 0;  // 1-based position in the packet
  MemberHeader header;
  uint32_t headerPos = 0;
  uint32_t dataPos = 0;
};

enum class TitleState { Absent, Valid, CutShort, Invalid, Unread };

struct PacketWalk {
  std::string fileName;
  uint16_t openStatus = 0;  // non-zero: the packet could not be opened as one
  std::vector<WalkedMember> members;
  uint16_t walkStatus = 0;  // non-zero: a header could not be read
  uint32_t stopPos = 0;     // the end byte, or the header that failed
  TitleState titleState = TitleState::Unread;
  TitleRecord title;
  uint32_t titleBytes = 0;  // bytes behind the end byte
  int64_t fileSize = 0;     // of the packet as it was opened
  uint32_t payloadOffset = 0;  // an updater's payload: where its image ends; 0 for a packet

  // Opened, walked to the end byte, and nothing or a valid title behind it.
  bool ReadsWhole() const {
    return openStatus == 0 && walkStatus == 0 &&
           (titleState == TitleState::Absent || titleState == TitleState::Valid);
  }
  // The member's data would run past the end of the file: there is nothing
  // to decode that could be trusted.
  bool DataRunsPastEnd(const WalkedMember& member) const {
    return static_cast<int64_t>(member.dataPos) + member.header.packedSize > fileSize;
  }
};

// Opens `fileName` in `engine` for reading and walks it; the packet stays
// open so that members can be decoded afterwards.
PacketWalk WalkPacket(PacketEngine& engine, const std::string& fileName);
// A member as the engine's extraction wants it.
DirectoryEntry EntryOf(const WalkedMember& member);
// What a decode's status says went wrong; "" for 0.
std::string DecodeProblem(uint16_t result);
// Decodes the member of the open packet into `sink`: "" when its data decode
// to their CRC-16, otherwise what went wrong. The engine's status is left 0.
std::string DecodeMember(PacketEngine& engine, const WalkedMember& member, OutputSinkFn sink);

}  // namespace collection
