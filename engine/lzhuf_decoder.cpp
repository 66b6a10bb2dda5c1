// LZHUF decoding: bits most significant first, symbols through the adaptive
// tree, positions through the fixed prefix code, matches copied in the ring.
#include "engine/lzhuf_decoder.h"

#include <algorithm>
#include <cstring>

using namespace lzhuf;

namespace {

// Code lengths of the upper six position bits, by ranges of u.
constexpr struct {
  int lastU;
  int length;
} kPositionCodeLengths[] = {{0, 3}, {3, 4}, {11, 5}, {23, 6}, {47, 7}, {63, 8}};

constexpr PositionTables BuildDecodeTables() {
  PositionTables tables{};
  // Canonical codes in u order: code of u covers 256 >> length prefixes.
  int next = 0, u = 0;
  for (const auto& range : kPositionCodeLengths) {
    for (; u <= range.lastU; u++) {
      const int span = 256 >> range.length;
      for (int k = 0; k < span; k++, next++) {
        tables.d_code[next] = static_cast<uint8_t>(u);
        tables.d_len[next] = static_cast<uint8_t>(range.length);
      }
    }
  }
  return tables;
}

constexpr PositionTables kDecodeTables = BuildDecodeTables();

}  // namespace

const PositionTables& DecodeTables() { return kDecodeTables; }

void LzhufDecoder::StartInput(host::DosFile& source) {
  source_ = &source;
  inCount_ = inPos_ = 0;
  inputEnded_ = false;
  zeroBytesFed_ = 0;
  readStatus_ = 0;
  bitBuf_ = 0;
  bitCount_ = 0;
}

// Tops the bit buffer up to at least 57 bits; past the end of the file (a
// corrupt stream asking for more) zero bits come in.
void LzhufDecoder::FillBits() {
  while (bitCount_ <= 56) {
    if (inPos_ == inCount_) {
      inPos_ = inCount_ = 0;
      if (!inputEnded_) {
        size_t got = 0;
        const host::DosError error = source_->Read(input_, kInputSize, got);
        if (error != 0 && readStatus_ == 0) readStatus_ = error;
        inCount_ = error == 0 ? got : 0;
        inputEnded_ = inCount_ == 0;
      }
      if (inCount_ == 0) {
        bitCount_ += 8;  // zero byte
        zeroBytesFed_++;
        continue;
      }
    }
    bitBuf_ |= static_cast<uint64_t>(input_[inPos_++]) << (56 - bitCount_);
    bitCount_ += 8;
  }
}

unsigned LzhufDecoder::GetBits(int count) {
  if (bitCount_ < count) FillBits();
  const unsigned bits = static_cast<unsigned>(bitBuf_ >> (64 - count));
  bitBuf_ <<= count;
  bitCount_ -= count;
  return bits;
}

int LzhufDecoder::DecodeChar() {
  // The walk keeps the bit buffer in locals: the tree reads cannot alias them.
  uint64_t bits = bitBuf_;
  int count = bitCount_;
  unsigned node = tree_.son[R];
  while (node < static_cast<unsigned>(T)) {
    if (count == 0) {
      bitBuf_ = 0;
      bitCount_ = 0;
      FillBits();
      bits = bitBuf_;
      count = bitCount_;
    }
    node = tree_.son[node + static_cast<unsigned>(bits >> 63)];
    bits <<= 1;
    count--;
  }
  bitBuf_ = bits;
  bitCount_ = count;
  const int symbol = static_cast<int>(node) - T;
  tree_.update(symbol);
  return symbol;
}

int LzhufDecoder::DecodePosition() {
  const unsigned b = GetBits(8);
  const unsigned length = kDecodeTables.d_len[b];
  const unsigned low = ((b << (length - 2)) | GetBits(static_cast<int>(length) - 2)) & 0x3F;
  return static_cast<int>((static_cast<unsigned>(kDecodeTables.d_code[b]) << 6) | low);
}

// Copies a match from the ring to the output and to the ring's write end.
// The source may overlap the bytes being produced, so the general case goes
// byte by byte; a copy that neither wraps nor overlaps goes as one block.
void LzhufDecoder::CopyMatch(unsigned& r, unsigned position, int length, size_t& fill) {
  const unsigned source = (r - position - 1) & (N - 1);
  const unsigned n = static_cast<unsigned>(length);
  const bool wraps = source + n > N || r + n > N;
  const bool overlaps = source < r + n && r < source + n;
  if (!wraps && !overlaps) {
    std::memcpy(output_ + fill, text_ + source, n);
    std::memcpy(text_ + r, text_ + source, n);
    fill += n;
    r = (r + n) & (N - 1);
    return;
  }
  for (unsigned k = 0; k < n; k++) {
    const uint8_t c = text_[(source + k) & (N - 1)];
    output_[fill++] = c;
    text_[r] = c;
    r = (r + 1) & (N - 1);
  }
}

uint16_t LzhufDecoder::Melt(host::DosFile& source, uint32_t unpackedSize, DecodedOutput& out) {
  std::memset(text_, ' ', N - F);
  // The last F ring bytes are not written before the stream's first bytes
  // land there; zeroed, a stream that reads them early decodes the same way
  // whatever this decoder held before.
  std::memset(text_ + (N - F), 0, F);
  unsigned r = N - F;
  tree_.StartHuff();
  StartInput(source);
  size_t fill = 0;
  int64_t remaining = unpackedSize;
  uint16_t status = 0;
  // A stream that has consumed bits beyond the end of the file is corrupt;
  // decoding it on to its claimed size could write gigabytes from a few bytes.
  while (remaining > 0 && !RanPastEnd()) {
    const int symbol = DecodeChar();
    if (symbol < 256) {
      output_[fill++] = static_cast<uint8_t>(symbol);
      text_[r] = static_cast<uint8_t>(symbol);
      r = (r + 1) & (N - 1);
      remaining--;
    } else {
      const int length = symbol - 255 + THRESHOLD;
      CopyMatch(r, static_cast<unsigned>(DecodePosition()), length, fill);
      remaining -= length;
      status = readStatus_;
      if (status != 0) return status;
    }
    if (fill > kFlushAbove) {
      status = out.Flush(output_, fill);
      fill = 0;
      if (status == 0) status = readStatus_;
      if (status != 0) return status;
    }
  }
  if (fill > 0) status = out.Flush(output_, fill);
  return status != 0 ? status : readStatus_;
}

uint16_t LzhufDecoder::Unstore(host::DosFile& source, uint32_t unpackedSize, DecodedOutput& out) {
  uint32_t remaining = unpackedSize;
  while (remaining > 0) {
    const size_t want = std::min<size_t>(kInputSize, remaining);
    size_t got = 0;
    uint16_t status = source.Read(output_, want, got);
    if (status == 0 && got < want) status = host::dos::kDiskReadError;
    if (status == 0) status = out.Flush(output_, want);
    if (status != 0) return status;
    remaining -= static_cast<uint32_t>(want);
  }
  return 0;
}
