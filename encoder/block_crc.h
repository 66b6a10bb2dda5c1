// The 16-bit block CRC: CCITT polynomial, MSB first, each data byte shifted
// into the low end of the register, no augmentation and no final XOR.
#pragma once
#include <cstddef>
#include <cstdint>

namespace kd {

uint16_t BlockCrc(const uint8_t* data, size_t count);

}  // namespace kd
