// The LZHUF encoder: greedy longest-match parsing over the sliding window,
// adaptive Huffman codes for symbols, prefix codes for match positions.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/lzhuf_match_pipeline.h"
#include "engine/lzhuf_tree.h"
#include "engine/member_codec.h"
#include "host/dos_error.h"

namespace lzhuf {

constexpr size_t kBlockSize = 4096;  // input and output are moved in blocks of this size

class Encoder final : public MemberEncoder {
 public:
  // Compresses `size` bytes of `source` into `sink` as one complete stream,
  // reading and writing kBlockSize bytes at a time.
  uint16_t Encode(ByteSource& source, uint32_t size, ByteSink& sink, ProgressReport* progress) override;

  uint32_t CodeSize() const override { return codesize_; }   // compressed bytes produced
  uint32_t BytesRead() const override { return textsize_; }  // input bytes consumed
  uint16_t Crc() const override { return crc_; }             // CRC-16 of the input consumed
  int LongestCode() const { return longestCode_; }  // bits of the longest symbol code sent

  // The stream's steps; public so that their bit layout can be tested directly.
  void StartStream(ByteSink& sink);
  void EncodeChar(int symbol);
  void EncodePosition(unsigned position);
  void Putcode(int bits, uint16_t leftAligned);
  void EncodeEnd();
  uint16_t Status() const { return status_; }

  // Worker threads for finding matches: -1 chooses by the input's size.
  void SetWorkers(int workers) { workers_ = workers; }

 private:
  void ReadChunk(uint64_t& read);
  void EncodeSymbols(uint64_t& k, uint64_t ready, uint64_t read, ProgressReport* progress, uint32_t& threshold);
  void PutByte(uint8_t byte);
  void FlushOutput();

  MatchPipeline matches_;
  int workers_ = -1;
  HuffmanTree huff_;

  uint64_t putbuf_ = 0;  // bits not yet written, left-aligned
  int putlen_ = 0;       // how many; below 32 between calls
  uint32_t codesize_ = 0;
  uint16_t status_ = 0;
  int longestCode_ = 0;

  ByteSource* source_ = nullptr;
  ByteSink* sink_ = nullptr;
  uint32_t remaining_ = 0;  // input bytes not yet read from the source
  bool endOfInput_ = false;
  host::DosError readError_ = 0;  // a failed read, not yet reached by the parse
  std::array<uint8_t, kBlockSize> outBuf_{};
  size_t outFill_ = 0;

  uint16_t crc_ = 0;
  uint32_t textsize_ = 0;
};

}  // namespace lzhuf
