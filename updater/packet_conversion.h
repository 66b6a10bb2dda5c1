// Conversion of old packets (message files, possibly wrapped in an LZH
// archive) into format-3.0 packets of the same name, one member per message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "updater/update_context.h"

namespace updater {

// The archive kind test on a file's first bytes (fewer than five never match).
bool LeadIsWrappedArchive(const uint8_t* bytes, size_t count);

// The kind tests on a file; one that cannot be opened stops the program. A
// format-3.0 packet is what the engine opens as one (bytes before the first
// header allowed, an empty packet included).
bool IsFormat30Packet(UpdateContext& ctx, const std::string& path);
bool IsWrappedArchive(UpdateContext& ctx, const std::string& path);

// For a wrapped packet, takes the message file NAME.___ out of the archive
// into the run's private directory; `path` then names that copy. Nothing
// beside the packet is written.
void UnwrapPacket(UpdateContext& ctx, std::string& path);
// Unwraps and converts one old packet in place. A file that is no message
// file, or whose messages give no member, is left as it is and named once
// in a line of the run; returns whether the packet was converted.
bool ConvertPacket(UpdateContext& ctx, std::string path);
// Converts every old packet of the packet directory, until an Esc.
void ConvertRemainingPackets(UpdateContext& ctx);

// "0007.PAS" for 7: the numbered member file names of adds and conversions.
std::string NumberedMemberName(int number);

}  // namespace updater
