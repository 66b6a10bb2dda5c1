// Member compression helpers: the name a file is stored under, and the
// rollback of a member whose failure a result hook chose to pass over.
#pragma once
#include <string>

#include "engine/packet_engine.h"

// The name a file is stored under: its last component with optStripPaths.
std::string StoredMemberName(const PacketEngine& engine, const std::string& fileName);

// Moves the rewrite's output back to the start of the member FreezeFile was
// writing and cuts what it wrote, so that no broken member stays behind.
void DiscardPartialMember(PacketEngine& engine);
