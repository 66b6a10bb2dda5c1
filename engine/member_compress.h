// Member compression helpers: the name a file is stored under, compression
// under a given stored name, and the rollback of a member that failed.
#pragma once
#include <string>

#include "engine/packet_engine.h"
#include "host/dos_error.h"

// The name a file is stored under: its last component with optStripPaths.
std::string StoredMemberName(const PacketEngine& engine, const std::string& fileName);
// One key for stored names that name one file: case and a trailing dot do not count.
std::string SameFileKey(const std::string& storedName);

// FreezeFile, with the member stored under `storedName` whatever file it
// is compressed from (freshen keeps a member's name).
void FreezeFileAs(PacketEngine& engine, const std::string& fileName, const std::string& storedName,
                  MemberHeader& header);

// Moves the rewrite's output back to the start of the member FreezeFile was
// writing and cuts what it wrote; 0 or the error that prevented it.
host::DosError DiscardPartialMember(PacketEngine& engine);
