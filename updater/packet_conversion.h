// Conversion of old packets (message files, possibly wrapped in an LZH
// archive) into format-3.0 packets of the same name, one member per message.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "updater/update_context.h"

namespace updater {

// The kind tests on a file's first bytes (fewer than five never match).
bool LeadIsFormat30(const uint8_t* bytes, size_t count);
bool LeadIsWrappedArchive(const uint8_t* bytes, size_t count);

// The same on a file; one that cannot be opened stops the program.
bool IsFormat30Packet(UpdateContext& ctx, const std::string& path);
bool IsWrappedArchive(UpdateContext& ctx, const std::string& path);

// Replaces a wrapped packet by the message file inside it; `path` then
// names that file.
void UnwrapPacket(UpdateContext& ctx, std::string& path);
// Unwraps and converts one old packet in place.
void ConvertPacket(UpdateContext& ctx, std::string path);
// Converts every old packet of the packet directory, until an Esc.
void ConvertRemainingPackets(UpdateContext& ctx);

// "0007.PAS" for 7: the numbered member file names of adds and conversions.
std::string NumberedMemberName(int number);

}  // namespace updater
