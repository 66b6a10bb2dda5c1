// LZHUF decoding: bits most significant first, symbols through the adaptive
// tree, positions through the fixed prefix code, matches copied in the ring.
#include "engine/lzhuf_decoder.h"

#include <algorithm>
#include <bit>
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

void LzhufDecoder::StartInput(ByteSource& source, uint32_t packedSize) {
  source_ = &source;
  // The bit buffer reads up to eight bytes past the stream's end.
  readSize_ = std::clamp<size_t>(size_t{packedSize} + sizeof(uint64_t), kSmallestRead, kInputSize);
  inCount_ = inPos_ = 0;
  inputEnded_ = false;
  zeroBytesFed_ = 0;
  readStatus_ = 0;
}

// Tops the bit buffer up to at least 57 bits, eight bytes at a time while
// the input buffer holds them. Bits past the count may already hold the
// next byte's: adding it again sets the same bits.
inline void LzhufDecoder::Refill(Bits& bits) {
  if (bits.count > 56) return;
  if (inCount_ - inPos_ < sizeof(uint64_t)) [[unlikely]] {
    bits = RefillFromSource(bits);
    return;
  }
  uint64_t word;
  std::memcpy(&word, input_ + inPos_, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  const int bytes = (64 - bits.count) >> 3;
  bits.buffer |= word >> bits.count;
  inPos_ += static_cast<size_t>(bytes);
  bits.count += 8 * bytes;
}

// The byte at a time refill across the input buffer's end; past the end of
// the file (a corrupt stream asking for more) zero bits come in. Takes and
// returns the bits by value, so that the loop's copy stays in registers.
LzhufDecoder::Bits LzhufDecoder::RefillFromSource(Bits bits) {
  // Bits past the count are cleared: the zero bytes below rely on them.
  bits.buffer = bits.count == 0 ? 0 : bits.buffer & (~uint64_t{0} << (64 - bits.count));
  while (bits.count <= 56) {
    if (inPos_ == inCount_) {
      inPos_ = inCount_ = 0;
      if (!inputEnded_) {
        size_t got = 0;
        const host::DosError error = source_->Read(input_, readSize_, got);
        if (error != 0 && readStatus_ == 0) readStatus_ = error;
        inCount_ = error == 0 ? got : 0;
        inputEnded_ = inCount_ == 0;
      }
      if (inCount_ == 0) {
        bits.count += 8;  // zero byte
        zeroBytesFed_++;
        continue;
      }
      if (inCount_ - inPos_ >= sizeof(uint64_t)) {
        Refill(bits);
        return bits;
      }
    }
    bits.buffer |= static_cast<uint64_t>(input_[inPos_++]) << (56 - bits.count);
    bits.count += 8;
  }
  return bits;
}

// The symbol's code: the table walks the top levels once it is on, the tree
// the rest bit by bit; the nodes walked are kept for the count that follows.
inline int LzhufDecoder::DecodeChar(Bits& bits) {
  Refill(bits);
  uint16_t path[TopCodeTable::kBits + kMaxPath];
  int depth = 0;
  unsigned next = tree_.son[R];
  if (tableOn_) {
    const TopCodeTable::Entry& entry = codes_.Lookup(tree_, bits.buffer);
    std::memcpy(path, entry.path, sizeof entry.path);
    depth = entry.length;
    bits.buffer <<= depth;
    bits.count -= depth;
    next = entry.next;
  }
  while (next < static_cast<unsigned>(T)) {
    if (bits.count == 0) [[unlikely]] Refill(bits);
    const unsigned node = next + static_cast<unsigned>(bits.buffer >> 63);
    bits.buffer <<= 1;
    bits.count--;
    // Deeper than any tree can be: the count goes the long way.
    if (depth < TopCodeTable::kBits + kMaxPath) [[likely]] path[depth] = static_cast<uint16_t>(node);
    depth++;
    next = tree_.son[node];
  }
  const int symbol = static_cast<int>(next) - T;
  CountSymbol(symbol, path, depth);
  return symbol;
}

// The tree's update for the symbol just decoded. Up to the first swap the
// counting goes up the path the walk came down, whose nodes are known at
// once, instead of from parent to parent; after a swap, or a rebuild that
// renumbers the nodes, it goes from parent to parent.
inline void LzhufDecoder::CountSymbol(int symbol, const uint16_t* path, int depth) {
  const auto swapped = [this](unsigned c, unsigned l) {
    if (tableOn_) codes_.Swapped(tree_, c, l);
  };
  if (tree_.freq[R] == MAX_FREQ || depth > TopCodeTable::kBits + kMaxPath) [[unlikely]] {
    if (tree_.freq[R] == MAX_FREQ) {
      tree_.reconst();
      codes_.MarkStale();
    }
    tree_.CountUpFrom(tree_.prnt[symbol + T], swapped);
    return;
  }
  for (int i = depth - 1; i >= 0; --i) {
    const unsigned c = path[i];
    const uint16_t k = ++tree_.freq[c];
    if (k > tree_.freq[c + 1]) [[unlikely]] {
      const unsigned l = tree_.SwapForward(c, k);
      swapped(c, l);
      tree_.CountUpFrom(tree_.prnt[l], swapped);
      return;
    }
  }
  ++tree_.freq[R];
}

inline int LzhufDecoder::DecodePosition(Bits& bits) {
  if (bits.count < 14) Refill(bits);
  const unsigned b = static_cast<unsigned>(bits.buffer >> 56);
  const unsigned length = kDecodeTables.d_len[b];
  // The code and the low six bits in one: the 8-bit prefix, then what the
  // code leaves of it, then the rest.
  const unsigned taken = length + 6;
  const unsigned code = static_cast<unsigned>(bits.buffer >> (64 - taken));
  bits.buffer <<= taken;
  bits.count -= static_cast<int>(taken);
  return static_cast<int>((static_cast<unsigned>(kDecodeTables.d_code[b]) << 6) | (code & 0x3F));
}

// Copies a match within the window. The source ends `position` + 1 bytes
// before the write end, so a short distance overlaps the bytes being
// produced and repeats them; wider ones go by whole words, which may write
// a few bytes past the match that later bytes overwrite.
inline size_t LzhufDecoder::CopyMatch(size_t fill, unsigned position, unsigned length) {
  const size_t distance = position + 1u;
  uint8_t* to = window_ + fill;
  const uint8_t* from = to - distance;
  if (distance >= 16) {
    for (unsigned k = 0; k < length; k += 16) std::memcpy(to + k, from + k, 16);
  } else if (distance >= 8) {
    for (unsigned k = 0; k < length; k += 8) std::memcpy(to + k, from + k, 8);
  } else if (distance == 1) {
    std::memset(to, *from, length);
  } else {
    for (unsigned k = 0; k < length; k++) to[k] = from[k];
  }
  return fill + length;
}

// Hands the output on and keeps the last N bytes as the ring.
uint16_t LzhufDecoder::FlushWindow(size_t& fill, ByteSink& sink) {
  const uint16_t status = sink.Write(window_ + N, fill - N);
  std::memmove(window_, window_ + fill - N, N);
  fill = N;
  return status;
}

uint16_t LzhufDecoder::Decode(ByteSource& source, uint32_t packedSize, uint32_t unpackedSize, ByteSink& sink) {
  // The ring starts as spaces up to its write index N - F, where the window's
  // output begins. The last F ring bytes are not written before the stream's
  // first bytes land there; zeroed, a stream that reads them early decodes
  // the same way whatever this decoder held before.
  std::memset(window_, 0, F);
  std::memset(window_ + F, ' ', N - F);
  tree_.StartHuff();
  tableOn_ = false;
  StartInput(source, packedSize);
  Bits bits;
  size_t fill = N;
  int64_t remaining = unpackedSize;
  uint16_t status = 0;
  // A stream that has consumed bits beyond the end of the file is corrupt;
  // decoding it on to its claimed size could write gigabytes from a few bytes.
  while (remaining > 0 && !RanPastEnd()) {
    // Early on, while the counts are small, swaps near the root are many
    // and keeping the table costs more than it saves.
    if (!tableOn_ && int64_t{unpackedSize} - remaining >= kTableFrom) [[unlikely]] {
      tableOn_ = true;
      codes_.MarkStale();
    }
    const int symbol = DecodeChar(bits);
    if (symbol < 256) {
      window_[fill++] = static_cast<uint8_t>(symbol);
      remaining--;
    } else {
      const unsigned length = static_cast<unsigned>(symbol - 255 + THRESHOLD);
      fill = CopyMatch(fill, static_cast<unsigned>(DecodePosition(bits)), length);
      remaining -= length;
      status = readStatus_;
      if (status != 0) return status;
    }
    if (fill >= kFlushAt) [[unlikely]] {
      status = FlushWindow(fill, sink);
      if (status == 0) status = readStatus_;
      if (status != 0) return status;
    }
  }
  if (fill > N) status = sink.Write(window_ + N, fill - N);
  return status != 0 ? status : readStatus_;
}
