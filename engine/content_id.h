// The content identifier: the CRC-32 register (reflected 0xEDB88320, preset
// 0xFFFFFFFF, no final inversion) over a member's whole content.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t kContentIdStart = 0xFFFFFFFFu;

// Continues the register over `count` bytes; start with kContentIdStart.
uint32_t ContentIdUpdate(uint32_t reg, const uint8_t* bytes, size_t count);
inline uint32_t ContentId(const uint8_t* bytes, size_t count) {
  return ContentIdUpdate(kContentIdStart, bytes, count);
}
