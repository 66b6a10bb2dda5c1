// The merge of the payload's members into the operator's packets: the
// identifier test, the member text taken out of the work packet, and the
// add of one member under the next number of its target packet.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/packet_directory.h"
#include "updater/update_context.h"

namespace updater {

// The run's state of the merge.
struct MergeState {
  std::string workPacket;       // "VESK9411.DDD" or "GREPVESK.VSK"
  OwnedDirectory workList;      // every payload member, in stored order
  const DirectoryEntry* cursor = nullptr;
  TitleRecord targetTitle;
  int memberCounter = 0;
  // Packets with no member number left: their further members are passed over.
  std::vector<std::string> fullPackets;
};

// True when a packet name field may name a packet of the directory: one
// 8.3 name, no directory, no wildcard.
bool IsPacketFileName(const std::string& name);

// True when the member at the cursor need not be added: the packet is
// missing, or holds a member of the same identifier. Old packets are
// converted on the way.
bool IsMemberPresent(UpdateContext& ctx, MergeState& merge, const std::string& targetPath);
// The cursor's member decoded into the text buffer; returns the text's
// length, through its first byte 26.
size_t ExtractPayloadMember(UpdateContext& ctx, MergeState& merge);
// Adds the text as the packet's next numbered member with the payload
// member's descriptive fields, and the title with the new count. The number
// is one above both the title's count and every NNNN.PAS the packet holds;
// a packet with none left below 10000 is named once and gets nothing.
void AddMemberToPacket(UpdateContext& ctx, MergeState& merge, const std::string& targetPath, size_t textLength);
// Every member of the work list in turn, until an Esc.
void MergeRun(UpdateContext& ctx, MergeState& merge);

}  // namespace updater
