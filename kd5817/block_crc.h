// The 16-bit block CRC: CCITT polynomial, MSB first, each data byte shifted
// into the low end of the register, no augmentation and no final XOR.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kd {

// By carry-less multiply where the processor has it, by tables otherwise.
uint16_t BlockCrc(const uint8_t* data, size_t count);

// The two ways, each giving the same results; the second only where
// host::Cpu().clmul.
uint16_t BlockCrcByTable(const uint8_t* data, size_t count);
uint16_t BlockCrcByClmul(const uint8_t* data, size_t count);

}  // namespace kd
