// The LZHUF decoder of methods "-vk1-" and "-lh1-" and the stored copy of
// "-vk0-" and "-lh0-", working in fixed buffers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/lzhuf_tree.h"
#include "host/dos_file.h"

// Where decoded blocks go; returns a status (0 to go on).
class DecodedOutput {
 public:
  virtual uint16_t Flush(const uint8_t* data, size_t length) = 0;

 protected:
  ~DecodedOutput() = default;
};

// The position code tables: for every 8-bit prefix, the upper six position
// bits it codes and that code's length.
struct PositionTables {
  uint8_t d_code[256];
  uint8_t d_len[256];
};
const PositionTables& DecodeTables();

class LzhufDecoder {
 public:
  static constexpr size_t kInputSize = 4096;
  static constexpr size_t kOutputSize = 4096 + lzhuf::F;
  static constexpr size_t kFlushAbove = 4095;

  // Decodes `unpackedSize` bytes from `source` at its current position; the
  // last match may overshoot by up to F - 1 bytes, which reach `out` too.
  uint16_t Melt(host::DosFile& source, uint32_t unpackedSize, DecodedOutput& out);
  // Copies `unpackedSize` bytes; a short read is 100.
  uint16_t Unstore(host::DosFile& source, uint32_t unpackedSize, DecodedOutput& out);
  // True when the last Melt stopped early because its stream ran past the
  // end of the file (more zero bytes taken than the bit buffer can hold).
  bool RanPastEnd() const { return zeroBytesFed_ > sizeof(bitBuf_); }

 private:
  void StartInput(host::DosFile& source);
  void FillBits();
  void CopyMatch(unsigned& r, unsigned position, int length, size_t& fill);
  unsigned GetBits(int count);
  int DecodeChar();
  int DecodePosition();

  HuffmanTree tree_;
  uint8_t text_[lzhuf::N];
  uint8_t input_[kInputSize];
  uint8_t output_[kOutputSize];
  host::DosFile* source_ = nullptr;
  size_t inCount_ = 0, inPos_ = 0;
  bool inputEnded_ = false;
  size_t zeroBytesFed_ = 0;
  uint16_t readStatus_ = 0;
  uint64_t bitBuf_ = 0;  // left-aligned
  int bitCount_ = 0;
};
