// The header walk behind vsk's commands and the reader's lists.
#include "collection/packet_walk.h"

#include <array>

#include "engine/packet_format.h"
#include "engine/packet_messages.h"
#include "host/executable_image.h"
#include "host/status_codes.h"

namespace collection {
namespace {

// An updater carries its payload packet behind its own executable image:
// the packet is read from there, its offsets those of the file.
void OpenPayloadBehindImage(PacketEngine& engine, const std::string& fileName, PacketWalk& walk) {
  int64_t imageSize = 0;
  // Packet positions are 32 bits wide, so a larger image is turned away. Each early return leaves
  // PacketStatus as the failed open set it, and WalkPacket then reports that as the open status.
  if (host::ElfImageSize(fileName, imageSize) != 0 || imageSize <= 0 || imageSize > UINT32_MAX) return;
  std::array<uint8_t, packet::kHeaderSearchBytes> lead{};
  size_t got = 0;
  uint32_t found = 0;
  if (engine.PacketFile.ReadAt(imageSize, lead.data(), lead.size(), got) != 0 ||
      !FindFirstHeader(lead.data(), got, found))
    return;
  // `found` counts from the end of the image: an image of 50000 bytes with a header 3 bytes behind
  // it gives 50003.
  engine.FirstHeaderPos = engine.NextHeaderPos = static_cast<uint32_t>(imageSize) + found;
  // Clears the failed open's status, or WalkPacket would stop before the walk.
  engine.PacketStatus = 0;
  walk.payloadOffset = static_cast<uint32_t>(imageSize);
}

void ReadTitleState(PacketEngine& engine, PacketWalk& walk) {
  // The end byte itself is not counted: with 1000 bytes and the end byte at 899, 100 remain.
  const int64_t behind = walk.fileSize - static_cast<int64_t>(walk.stopPos) - 1;
  walk.titleBytes = behind > 0 ? static_cast<uint32_t>(behind) : 0;
  if (walk.titleBytes == 0) {
    walk.titleState = TitleState::Absent;
  } else if (walk.titleBytes < packet::kTitleRecordSize) {
    walk.titleState = TitleState::CutShort;
  } else {
    // ReadTitle reports through PacketStatus, so it is cleared first; clearing it again afterwards
    // keeps a bad title from looking like a failed packet.
    engine.PacketStatus = 0;
    engine.ReadTitle(walk.title);
    walk.titleState = engine.PacketStatus == 0 ? TitleState::Valid : TitleState::Invalid;
    engine.PacketStatus = 0;
  }
}

}  // namespace

PacketWalk WalkPacket(PacketEngine& engine, const std::string& fileName) {
  PacketWalk walk;
  walk.fileName = fileName;
  engine.OpenPacketForReading(fileName);
  if (engine.PacketStatus == status::kNotAPacket) OpenPayloadBehindImage(engine, fileName, walk);
  walk.openStatus = engine.PacketStatus;
  if (walk.openStatus == 0) walk.openStatus = engine.PacketFile.Size(walk.fileSize);
  if (walk.openStatus != 0) return walk;

  engine.NextHeaderPos = engine.FirstHeaderPos;
  MemberHeader header;
  uint32_t dataPos = 0;
  for (;;) {
    // Taken before the read, because the loop relies on ReadMemberHeader to move NextHeaderPos on.
    const uint32_t headerPos = engine.NextHeaderPos;
    // False means the end byte when the status is 0, otherwise a header that could not be read.
    if (!engine.ReadMemberHeader(header, dataPos)) {
      walk.walkStatus = engine.PacketStatus;
      walk.stopPos = headerPos;
      break;
    }
    WalkedMember member;
    member.number = static_cast<int>(walk.members.size()) + 1;
    member.header = header;
    member.headerPos = headerPos;
    member.dataPos = dataPos;
    walk.members.push_back(member);
  }
  // After a failed header stopPos is not the end byte, so the title stays Unread.
  if (walk.walkStatus == 0) ReadTitleState(engine, walk);
  return walk;
}

DirectoryEntry EntryOf(const WalkedMember& member) {
  DirectoryEntry entry;
  entry.header = member.header;
  entry.dataPos = member.dataPos;
  return entry;
}

std::string DecodeProblem(uint16_t result) {
  // Both sides go through Base, so every status with the CRC error's base gets this text.
  if (status::Base(result) == status::Base(status::kBadCrc)) return "CRC-16 mismatch (the data are damaged)";
  return result == 0 ? std::string() : PacketMessage(result);
}

std::string DecodeMember(PacketEngine& engine, const WalkedMember& member, OutputSinkFn sink) {
  engine.SetOutputSink(std::move(sink));
  engine.PacketStatus = 0;
  engine.ExtractMember(EntryOf(member), std::string());
  // The sink may refer to the caller's variables, so the engine must not keep it past this call.
  engine.SetOutputSink(nullptr);
  const uint16_t result = engine.PacketStatus;
  engine.PacketStatus = 0;
  return DecodeProblem(result);
}

}  // namespace collection
