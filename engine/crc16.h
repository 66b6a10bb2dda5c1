// CRC-16 of the ARC family (reflected 0xA001, preset 0) over member content.
#pragma once
#include <cstddef>
#include <cstdint>

// Continues `crc` over `count` bytes; start a fresh content with 0.
uint16_t Crc16Update(uint16_t crc, const uint8_t* bytes, size_t count);
