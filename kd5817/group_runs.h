// Runs of groups between bytes and alphabet text, by the widest vector
// instructions the processor offers: 3 bytes to 4 characters and back.
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/cpu_features.h"

namespace kd {

// Encoding may read this many bytes past the run it is given (never using
// them): its loads take 16 bytes for every 12.
inline constexpr size_t kEncodeReadAhead = 16;

// Writes the 4 * groups characters of the 3 * groups bytes at `in`.
void EncodeGroups(const uint8_t* in, size_t groups, char* out);
// Writes the 3 * groups bytes of the 4 * groups characters at `text` when
// every one of them is in the alphabet; false otherwise, and `out` holds
// nothing useful.
bool DecodeGroups(const uint8_t* text, size_t groups, uint8_t* out);

// The same at a chosen level, which the processor must offer.
void EncodeGroupsAt(host::SimdLevel level, const uint8_t* in, size_t groups, char* out);
bool DecodeGroupsAt(host::SimdLevel level, const uint8_t* text, size_t groups, uint8_t* out);

}  // namespace kd
