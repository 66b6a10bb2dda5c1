// CRC-16 of the ARC family (reflected 0xA001, preset 0) over member content.
#pragma once
#include <cstddef>
#include <cstdint>

// Continues `crc` over `count` bytes; start a fresh content with 0. Uses the
// carry-less multiply where the processor has it, the tables otherwise.
uint16_t Crc16Update(uint16_t crc, const uint8_t* bytes, size_t count);

// The two ways, each giving the same results; the second only where
// host::Cpu().clmul.
uint16_t Crc16UpdateByTable(uint16_t crc, const uint8_t* bytes, size_t count);
uint16_t Crc16UpdateByClmul(uint16_t crc, const uint8_t* bytes, size_t count);
