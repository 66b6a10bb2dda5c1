// The engine's ready-made hook functions for console programs: open
// notice, progress dots, the newer-file filter and the result line. They
// write through the engine's line output.
#pragma once
#include <cstdint>
#include <string>

#include "engine/packet_engine.h"

// "Searching NAME" or, while adding, freshening or deleting, "Updating NAME".
void ShowPacketNotice(const PacketEngine& engine, const std::string& name);
// Dots for a member's extent at its start, then an "o" per step; always continues.
bool ShowProgress(PacketEngine& engine, uint32_t done, uint32_t total);
// Accepts a file of another name, one that cannot be opened, or one newer than the member.
bool NewerThanMember(const std::string& name, const MemberHeader& header);
// "  Frozen (NN%)" or "  Stored (100%)" after a success; stops on a failure.
bool ShowFreezeResult(const PacketEngine& engine, const MemberHeader& header, uint16_t status);
