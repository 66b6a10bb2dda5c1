// What every compression method's codec offers the engine: a decoder and an
// encoder of a member's data, each kept from member to member.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/byte_stream.h"

// Progress calls while encoding: `report` gets the input bytes consumed
// each time they pass the next multiple of `step`; false stops with 2926.
// `step` may be changed by the call that starts a member.
struct ProgressReport {
  std::function<bool(uint32_t done)> report;
  uint32_t step = 4096;
};

class MemberDecoder {
 public:
  virtual ~MemberDecoder() = default;
  // Decodes `unpackedSize` bytes of content from `packedSize` bytes of data
  // read from `source` into `sink`: 0, or the first error of either side.
  virtual uint16_t Decode(ByteSource& source, uint32_t packedSize, uint32_t unpackedSize, ByteSink& sink) = 0;
  // True when the last Decode stopped early because its data ended before
  // their content did; what it wrote is kept, and the CRC-16 tells.
  virtual bool RanPastEnd() const { return false; }
};

class MemberEncoder {
 public:
  virtual ~MemberEncoder() = default;
  // Encodes `size` bytes of `source` into `sink` as one member's data.
  // Returns 0, the I/O error, or 2926 when `progress` stopped it.
  virtual uint16_t Encode(ByteSource& source, uint32_t size, ByteSink& sink, ProgressReport* progress) = 0;
  virtual uint32_t CodeSize() const = 0;   // data bytes written
  virtual uint32_t BytesRead() const = 0;  // content bytes consumed
  virtual uint16_t Crc() const = 0;        // CRC-16 of the content consumed
};
