// The LZHUF encoder: greedy longest-match parsing over the sliding window,
// adaptive Huffman codes for symbols, prefix codes for match positions.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/lzhuf_match_pipeline.h"
#include "engine/lzhuf_tree.h"
#include "host/dos_error.h"
#include "host/dos_file.h"

namespace lzhuf {

constexpr size_t kBlockSize = 4096;  // input and output are moved in blocks of this size

// Where the encoder reads its input from, one block at a time.
class BlockSource {
 public:
  virtual ~BlockSource() = default;
  // Up to `capacity` bytes; fewer only at the end of the input.
  virtual host::DosError ReadBlock(uint8_t* buffer, size_t capacity, size_t& got) = 0;
};

// Where the encoder writes the compressed stream.
class BlockSink {
 public:
  virtual ~BlockSink() = default;
  virtual host::DosError WriteBlock(const uint8_t* data, size_t count) = 0;
};

// An open file as the encoder's input or output.
class FileSource : public BlockSource {
 public:
  explicit FileSource(host::DosFile& file) : file_(file) {}
  host::DosError ReadBlock(uint8_t* buffer, size_t capacity, size_t& got) override {
    return file_.Read(buffer, capacity, got);
  }

 private:
  host::DosFile& file_;
};

class FileSink : public BlockSink {
 public:
  explicit FileSink(host::DosFile& file) : file_(file) {}
  host::DosError WriteBlock(const uint8_t* data, size_t count) override { return file_.Write(data, count); }

 private:
  host::DosFile& file_;
};

// Progress calls while compressing: `report` gets the input bytes consumed
// each time they pass the next multiple of `step`; false stops with 2926.
// `step` may be changed by the call that starts a member.
struct ProgressReport {
  std::function<bool(uint32_t done)> report;
  uint32_t step = 4096;
};

class Encoder {
 public:
  // Compresses `size` bytes of `source` into `sink` as one complete stream.
  // Returns 0, the I/O error, or 2926 when the progress report stopped it.
  uint16_t Encode(BlockSource& source, uint32_t size, BlockSink& sink, ProgressReport* progress);

  uint32_t CodeSize() const { return codesize_; }   // compressed bytes produced
  uint32_t BytesRead() const { return textsize_; }  // input bytes consumed
  uint16_t Crc() const { return crc_; }             // CRC-16 of the input consumed
  int LongestCode() const { return longestCode_; }  // bits of the longest symbol code sent

  // The stream's steps; public so that their bit layout can be tested directly.
  void StartStream(BlockSink& sink);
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

  BlockSource* source_ = nullptr;
  BlockSink* sink_ = nullptr;
  uint32_t remaining_ = 0;  // input bytes not yet read from the source
  bool endOfInput_ = false;
  host::DosError readError_ = 0;  // a failed read, not yet reached by the parse
  std::array<uint8_t, kBlockSize> outBuf_{};
  size_t outFill_ = 0;

  uint16_t crc_ = 0;
  uint32_t textsize_ = 0;
};

}  // namespace lzhuf
