// Member extraction: decoding a member into a file (with its time stamp) or
// into the program's OutputSink, checking its CRC-16 on the way.
#pragma once
#include <string>

// True when a relative name stays below the current directory: no drive, no
// leading separator and no ".." component. Stored names must pass it before
// they name a file or directory to create.
bool StaysInCurrentDirectory(const std::string& name);

// ExtractMember, ExtractFrom and CreateOutputFile are PacketEngine members
// (engine/packet_engine.h), defined in member_extract.cpp.
