// The stored copy: whole blocks read, checked for length and written on.
#include "engine/stored_copy.h"

#include <algorithm>

#include "engine/crc16.h"
#include "host/status_codes.h"

uint16_t StoredCopy::Decode(ByteSource& source, uint32_t, uint32_t unpackedSize, ByteSink& sink) {
  return Copy(source, unpackedSize, sink, nullptr);
}

uint16_t StoredCopy::Encode(ByteSource& source, uint32_t size, ByteSink& sink, ProgressReport*) {
  crc_ = 0;
  return Copy(source, size, sink, &crc_);
}

// The CRC-16 only for an encoder: an extraction computes its own.
uint16_t StoredCopy::Copy(ByteSource& source, uint32_t size, ByteSink& sink, uint16_t* crc) {
  copied_ = 0;
  while (copied_ < size) {
    const size_t want = std::min<size_t>(kBlockSize, size - copied_);
    size_t got = 0;
    uint16_t status = source.Read(block_, want, got);
    if (status == 0 && got < want) status = status::kDiskReadError;
    if (status == 0) status = sink.Write(block_, want);
    if (status != 0) return status;
    if (crc != nullptr) *crc = Crc16Update(*crc, block_, want);
    copied_ += static_cast<uint32_t>(want);
  }
  return 0;
}
