// Reopening a listed member's packet and decoding the member into memory.
#include "reader/listed_member.h"

#include <algorithm>

#include "engine/packet_format.h"
#include "engine/packet_messages.h"
#include "viewer/indexed_text_file.h"
#include "viewer/text_viewer.h"

namespace reader {
namespace {

// What the viewer's line index can take.
constexpr uint64_t kLargestText = uint64_t(viewer::IndexedTextFile::kMaxIndexEntries - 1) *
                                  viewer::TextViewer::kBlockSize;

// Compares the headers as encoded records, so they are equal when they encode to the same record.
bool SameHeader(const MemberHeader& a, const MemberHeader& b) {
  return EncodeMemberRecord(a) == EncodeMemberRecord(b);
}

}  // namespace

// On success the engine is left with the packet open for the caller to extract from; on failure
// `problem` says why.
bool OpenListed(PacketEngine& engine, const ListedMember& listed, std::string& problem) {
  engine.OpenPacketForReading(listed.packet);
  if (engine.PacketStatus != 0) {
    problem = "cannot be opened: " + PacketMessage(engine.PacketStatus);
    return false;
  }
  MemberHeader header;
  uint32_t dataPos = 0;
  // Reads the header straight from its recorded place. A different header or data position there
  // means the listing no longer describes this packet.
  engine.NextHeaderPos = listed.member.headerPos;
  if (!engine.ReadMemberHeader(header, dataPos) || dataPos != listed.member.dataPos ||
      !SameHeader(header, listed.member.header)) {
    problem = "the packet has changed since it was listed";
    return false;
  }
  int64_t size = 0;
  // Added in 64 bits so that the sum cannot wrap. Data at 100 with 50 packed bytes need a packet
  // of at least 150 bytes.
  if (engine.PacketFile.Size(size) != 0 || int64_t(dataPos) + header.packedSize > size) {
    problem = "its data run past the end of the packet";
    return false;
  }
  return true;
}

bool DecodeListed(const ListedMember& listed, std::string& text, std::string& problem) {
  const MemberHeader& header = listed.member.header;
  // Checked before the packet is opened and before memory is reserved for the text.
  if (header.unpackedSize > kLargestText) {
    problem = "too large to show";
    return false;
  }
  PacketEngine engine;
  if (!OpenListed(engine, listed, problem)) return false;
  text.clear();
  text.reserve(header.unpackedSize);
  engine.SetOutputSink([&](const uint8_t* data, size_t length) {
    // Output beyond the size in the header is dropped: with 90 of 100 bytes held, a block of 20
    // adds only 10.
    text.append(reinterpret_cast<const char*>(data), std::min<size_t>(length, header.unpackedSize - text.size()));
  });
  engine.ExtractMember(collection::EntryOf(listed.member), std::string());
  // After a failure `text` may hold the part decoded so far, so it is to be used only when true is
  // returned.
  if (engine.PacketStatus != 0) {
    problem = PacketMessage(engine.PacketStatus);
    return false;
  }
  return true;
}

}  // namespace reader
