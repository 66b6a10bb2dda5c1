// The LZHUF decoder of methods "-vk1-" and "-lh1-", working in fixed
// buffers from a byte source into a byte sink.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/lzhuf_code_table.h"
#include "engine/lzhuf_tree.h"
#include "engine/member_codec.h"

// The position code tables: for every 8-bit prefix, the upper six position
// bits it codes and that code's length.
struct PositionTables {
  uint8_t d_code[256];
  uint8_t d_len[256];
};
const PositionTables& DecodeTables();

class LzhufDecoder final : public MemberDecoder {
 public:
  // Large blocks: reads and writes of 4 KiB each made the kernel a good
  // part of an extraction.
  static constexpr size_t kInputSize = 64 * 1024;
  static constexpr size_t kSmallestRead = 4096;
  static constexpr size_t kOutputSize = 256 * 1024;

  // Decodes `unpackedSize` bytes of the stream in `source`; the last match
  // may overshoot by up to F - 1 bytes, which reach `sink` too.
  // `packedSize` sizes the reads: a small member reads 4 KiB at a time, as
  // a stream that runs past its member's end does, a large one 64 KiB.
  uint16_t Decode(ByteSource& source, uint32_t packedSize, uint32_t unpackedSize, ByteSink& sink) override;
  // True when the last Decode stopped early because its stream ran past the
  // end of its source (more zero bytes taken than the bit buffer can hold).
  bool RanPastEnd() const override { return zeroBytesFed_ > sizeof(uint64_t); }

 private:
  // The bit buffer, left-aligned, and how many of its bits are the
  // stream's; kept in locals by the decoding loop.
  struct Bits {
    uint64_t buffer = 0;
    int count = 0;
  };
  // The most bits a symbol's walk below the table may take: more than any
  // tree whose root count stays below MAX_FREQ can be deep.
  static constexpr int kMaxPath = 64;
  // Decoded bytes are written once, into the window: its first N bytes are
  // the ring as the last N bytes produced left it, the output follows, and
  // a match copy may write up to 15 bytes past its end.
  static constexpr size_t kCopySlack = 16;
  static constexpr size_t kFlushAt = lzhuf::N + kOutputSize;
  static constexpr size_t kWindowSize = kFlushAt + lzhuf::F + kCopySlack;
  // The table of the tree's top levels is used from this many bytes of a
  // member on.
  static constexpr int64_t kTableFrom = 16 * 1024;

  void StartInput(ByteSource& source, uint32_t packedSize);
  void Refill(Bits& bits);
  Bits RefillFromSource(Bits bits);
  int DecodeChar(Bits& bits);
  void CountSymbol(int symbol, const uint16_t* path, int depth);
  int DecodePosition(Bits& bits);
  size_t CopyMatch(size_t fill, unsigned position, unsigned length);
  uint16_t FlushWindow(size_t& fill, ByteSink& sink);

  HuffmanTree tree_;
  TopCodeTable codes_;
  bool tableOn_ = false;
  ByteSource* source_ = nullptr;
  size_t readSize_ = kInputSize;
  size_t inCount_ = 0, inPos_ = 0;
  bool inputEnded_ = false;
  size_t zeroBytesFed_ = 0;
  uint16_t readStatus_ = 0;
  uint8_t input_[kInputSize];
  uint8_t window_[kWindowSize];
};
