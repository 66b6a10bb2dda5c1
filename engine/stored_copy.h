// The stored method's codec: a member's data are its content, copied
// unchanged both ways, a large block at a time.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/member_codec.h"

class StoredCopy final : public MemberDecoder, public MemberEncoder {
 public:
  // Reads and writes of this size: the sink and the progress hook hear of
  // a stored member's content a block at a time.
  static constexpr size_t kBlockSize = 256 * 1024;

  // Both copy exactly the size given; a source that ends first is 100.
  // The writer stores a member only after compressing it, whose progress
  // calls have been made: the copy makes none.
  uint16_t Decode(ByteSource& source, uint32_t packedSize, uint32_t unpackedSize, ByteSink& sink) override;
  uint16_t Encode(ByteSource& source, uint32_t size, ByteSink& sink, ProgressReport* progress) override;
  uint32_t CodeSize() const override { return copied_; }
  uint32_t BytesRead() const override { return copied_; }
  uint16_t Crc() const override { return crc_; }

 private:
  uint16_t Copy(ByteSource& source, uint32_t size, ByteSink& sink, uint16_t* crc);

  uint32_t copied_ = 0;
  uint16_t crc_ = 0;
  uint8_t block_[kBlockSize];
};
