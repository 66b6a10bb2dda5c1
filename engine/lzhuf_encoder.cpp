// The LZHUF encoder's symbol and position codes, its buffered output, and
// the bit writer that packs the codes most significant bit first.
#include "engine/lzhuf_encoder.h"

#include <algorithm>

namespace lzhuf {
namespace {

// Prefix codes for the upper 6 bits of a match position: lengths 3..8,
// canonical in order, held left-aligned in 8 bits.
struct PositionCodes {
  std::array<uint8_t, 64> length{};
  std::array<uint8_t, 64> code{};
};

constexpr PositionCodes MakePositionCodes() {
  PositionCodes table;
  unsigned code = 0;
  int previous = 0;
  for (int u = 0; u < 64; ++u) {
    const int bits = u < 1 ? 3 : u < 4 ? 4 : u < 12 ? 5 : u < 24 ? 6 : u < 48 ? 7 : 8;
    if (u > 0) code += 1u << (8 - previous);
    previous = bits;
    table.length[u] = static_cast<uint8_t>(bits);
    table.code[u] = static_cast<uint8_t>(code);
  }
  return table;
}

constexpr PositionCodes kPositionCodes = MakePositionCodes();
static_assert(kPositionCodes.code[1] == 0x20 && kPositionCodes.code[4] == 0x50 &&
              kPositionCodes.code[62] == 0xFE && kPositionCodes.code[63] == 0xFF);

}  // namespace

void Encoder::StartStream(ByteSink& sink) {
  sink_ = &sink;
  putbuf_ = 0;
  putlen_ = 0;
  codesize_ = 0;
  status_ = 0;
  longestCode_ = 0;
  outFill_ = 0;
  huff_.StartHuff();
}

void Encoder::EncodeChar(int symbol) {
  // A deep tree can need more than 16 bits; 64 are ample, since a tree
  // whose root count stays at or below 0x8000 is well under 32 deep.
  int bits = 0;
  uint64_t code = huff_.CodeThenUpdate(symbol, bits);
  longestCode_ = std::max(longestCode_, bits);
  // Codes of up to 16 bits go out in one call, as the stream has always had
  // them; longer ones are sent in 16-bit pieces that continue the same bits.
  for (; bits > 16; bits -= 16, code <<= 16) Putcode(16, static_cast<uint16_t>(code >> 48));
  Putcode(bits, static_cast<uint16_t>(code >> 48));
}

void Encoder::EncodePosition(unsigned position) {
  // The prefix code and the low 6 bits, at most 14 bits, go out together.
  const unsigned upper = position >> 6;
  const int length = kPositionCodes.length[upper];
  const unsigned low = (position & 0x3F) << (10 - length);
  Putcode(length + 6, static_cast<uint16_t>((kPositionCodes.code[upper] << 8) | low));
}

void Encoder::Putcode(int bits, uint16_t leftAligned) {
  // Bits gather in a 64-bit word, fewer than 32 waiting between calls, and
  // go out four whole bytes at a time.
  putbuf_ |= static_cast<uint64_t>(leftAligned) << (48 - putlen_);
  putlen_ += bits;
  if (putlen_ < 32) return;
  const uint32_t word = static_cast<uint32_t>(putbuf_ >> 32);
  uint8_t* out = outBuf_.data() + outFill_;
  out[0] = static_cast<uint8_t>(word >> 24);
  out[1] = static_cast<uint8_t>(word >> 16);
  out[2] = static_cast<uint8_t>(word >> 8);
  out[3] = static_cast<uint8_t>(word);
  static_assert(kBlockSize % 4 == 0, "a block must fill up exactly");
  outFill_ += 4;
  if (outFill_ == kBlockSize) FlushOutput();
  codesize_ += 4;
  putbuf_ <<= 32;
  putlen_ -= 32;
}

void Encoder::EncodeEnd() {
  // The waiting bits, the last byte padded with zero bits.
  for (; putlen_ > 0; putlen_ -= 8, putbuf_ <<= 8) {
    PutByte(static_cast<uint8_t>(putbuf_ >> 56));
    codesize_ += 1;
  }
  putlen_ = 0;
  FlushOutput();
}

void Encoder::PutByte(uint8_t byte) {
  outBuf_[outFill_++] = byte;
  if (outFill_ == kBlockSize) FlushOutput();
}

void Encoder::FlushOutput() {
  if (outFill_ > 0 && status_ == 0) {
    const host::DosError error = sink_->Write(outBuf_.data(), outFill_);
    if (error != 0) status_ = error;
  }
  outFill_ = 0;
}

}  // namespace lzhuf
