// The LZHUF encoder's main loop, its buffered input and output, and the bit
// writer that packs symbol and position codes most significant bit first.
#include "engine/lzhuf_encoder.h"

#include <algorithm>

#include "engine/crc16.h"

namespace lzhuf {
namespace {

constexpr uint16_t kUserAbort = 2926;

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

void Encoder::StartStream(BlockSink& sink) {
  sink_ = &sink;
  putbuf_ = 0;
  putlen_ = 0;
  codesize_ = 0;
  status_ = 0;
  longestCode_ = 0;
  outFill_ = 0;
  huff_.StartHuff();
}

uint16_t Encoder::Encode(BlockSource& source, uint32_t size, BlockSink& sink, ProgressReport* progress) {
  StartStream(sink);
  source_ = &source;
  remaining_ = size;
  inFill_ = inPos_ = 0;
  endOfInput_ = false;
  crc_ = 0;
  window_.Reset();

  int s = 0;
  int r = kRingStart;
  int len = 0;
  for (int c; len < F && (c = GetByte()) >= 0; ++len) window_.Put(r + len, static_cast<uint8_t>(c));
  textsize_ = static_cast<uint32_t>(len);
  for (int i = 1; i <= F; ++i) window_.InsertNode(r - i);
  window_.InsertNode(r);

  uint32_t threshold = 0;
  while (len > 0 && status_ == 0) {
    int m = std::min(window_.MatchLength(), len);
    if (m > THRESHOLD) {
      EncodeChar(255 - THRESHOLD + m);
      EncodePosition(static_cast<unsigned>(window_.MatchPosition()));
    } else {
      m = 1;
      EncodeChar(window_.At(r));
    }
    // Only the last position's match is read, by the next symbol.
    auto insert = [&](int i) { i == m - 1 ? window_.InsertNode(r) : window_.LinkNode(r); };
    int i = 0;
    for (int c; i < m && (c = GetByte()) >= 0; ++i) {
      window_.DeleteNode(s);
      window_.Put(s, static_cast<uint8_t>(c));
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      insert(i);
    }
    textsize_ += static_cast<uint32_t>(i);
    if (progress && progress->report && textsize_ > threshold) {
      threshold += progress->step;
      if (!progress->report(textsize_) && status_ == 0) status_ = kUserAbort;
    }
    for (; i < m; ++i) {  // the input has ended: the window drains
      window_.DeleteNode(s);
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      if (--len > 0) insert(i);
    }
  }
  if (status_ == 0) EncodeEnd();
  return status_;
}

int Encoder::GetByte() {
  if (inPos_ == inFill_ && !Refill()) return -1;
  return inBuf_[inPos_++];
}

bool Encoder::Refill() {
  if (endOfInput_) return false;
  // Never read past the size taken at the start, so a file that grows
  // meanwhile cannot make the content disagree with its header.
  const size_t capacity = std::min<size_t>(kBlockSize, remaining_);
  size_t got = 0;
  if (capacity > 0) {
    const host::DosError error = source_->ReadBlock(inBuf_.data(), capacity, got);
    if (error != 0) {
      if (status_ == 0) status_ = error;
      got = 0;
    }
  }
  remaining_ -= static_cast<uint32_t>(got);
  endOfInput_ = got < capacity || remaining_ == 0;
  crc_ = Crc16Update(crc_, inBuf_.data(), got);
  inFill_ = got;
  inPos_ = 0;
  return got > 0;
}

void Encoder::EncodeChar(int symbol) {
  // Collect the path from the leaf up, the bit nearest the root ending up
  // highest. A deep tree can need more than 16 bits; 64 are ample, since a
  // tree whose root count stays at or below 0x8000 is well under 32 deep.
  uint64_t code = 0;
  int bits = 0;
  unsigned k = huff_.prnt[symbol + T];
  for (;;) {
    // Shifted in, not branched on: a code's bits are as likely 0 as 1.
    code = (code >> 1) | (static_cast<uint64_t>(k & 1) << 63);
    ++bits;
    // The root's children are always nodes, so the path's end
    // is known before the next parent is read.
    if (k >= R - 2) break;
    k = huff_.prnt[k];
  }
  longestCode_ = std::max(longestCode_, bits);
  // Codes of up to 16 bits go out in one call, as the stream has always had
  // them; longer ones are sent in 16-bit pieces that continue the same bits.
  for (; bits > 16; bits -= 16, code <<= 16) Putcode(16, static_cast<uint16_t>(code >> 48));
  Putcode(bits, static_cast<uint16_t>(code >> 48));
  huff_.update(symbol);
}

void Encoder::EncodePosition(unsigned position) {
  // The prefix code and the low 6 bits, at most 14 bits, go out together.
  const unsigned upper = position >> 6;
  const int length = kPositionCodes.length[upper];
  Putcode(length + 6, static_cast<uint16_t>((kPositionCodes.code[upper] << 8) | ((position & 0x3F) << (10 - length))));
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
    const host::DosError error = sink_->WriteBlock(outBuf_.data(), outFill_);
    if (error != 0) status_ = error;
  }
  outFill_ = 0;
}

}  // namespace lzhuf
