// The LZHUF encoder's main loop: input read a chunk ahead into the match
// pipeline, and the greedy parse over the matches it finds.
#include <algorithm>
#include <new>
#include <thread>

#include "engine/crc16.h"
#include "engine/lzhuf_encoder.h"

namespace lzhuf {
namespace {

constexpr uint16_t kUserAbort = 2926;

// Below this size a member is done before threads would have started.
constexpr uint32_t kParallelFrom = 256 * 1024;
constexpr int kMostWorkers = 6;

int WorkersFor(uint32_t size) {
  if (size < kParallelFrom) return 0;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return cores < 2 ? 0 : std::min(cores - 1, kMostWorkers);
}

}  // namespace

uint16_t Encoder::Encode(BlockSource& source, uint32_t size, BlockSink& sink, ProgressReport* progress) {
  StartStream(sink);
  source_ = &source;
  remaining_ = size;
  endOfInput_ = false;
  crc_ = 0;
  textsize_ = 0;
  try {
    matches_.Begin(workers_ >= 0 ? workers_ : WorkersFor(size));
  } catch (const std::bad_alloc&) {
    return host::dos::kOutOfMemory;
  }
  // The input is kept ahead of the workers, which keep ahead of the parse.
  uint64_t read = 0;
  uint64_t k = 0;  // the next symbol's position
  uint32_t threshold = 0;
  for (;;) {
    while (!endOfInput_ && matches_.HasRoom(read + MatchPipeline::kChunk, k)) {
      ReadChunk(read);
      matches_.Publish(read, endOfInput_);
    }
    const uint64_t ready = matches_.Ready();
    if (k < ready) {
      // Until the input's end is seen, the bytes a parse reading one per
      // step would have taken are there: the size promised.
      EncodeSymbols(k, ready, endOfInput_ ? read : size, progress, threshold);
      matches_.Consumed(k);
    } else if (endOfInput_ && k >= read) {
      break;
    } else {
      matches_.WaitForMatches(k);
    }
    if (status_ != 0) break;
  }
  matches_.End();
  if (status_ == 0) EncodeEnd();
  return status_;
}

void Encoder::EncodeSymbols(uint64_t& k, uint64_t ready, uint64_t inputSize, ProgressReport* progress,
                            uint32_t& threshold) {
  while (k < ready && status_ == 0) {
    const uint32_t match = matches_.Match(k);
    int m = static_cast<int>(match >> 12);
    if (m > THRESHOLD) {
      EncodeChar(255 - THRESHOLD + m);
      EncodePosition(match & (N - 1));
    } else {
      m = 1;
      EncodeChar(matches_.Input(k));
    }
    k += static_cast<uint64_t>(m);
    // What a window reading one byte per step would have read by now.
    textsize_ = static_cast<uint32_t>(std::min<uint64_t>(inputSize, k + F));
    if (progress && progress->report && textsize_ > threshold) {
      threshold += progress->step;
      if (!progress->report(textsize_) && status_ == 0) status_ = kUserAbort;
    }
  }
}

void Encoder::ReadChunk(uint64_t& read) {
  const uint64_t chunkEnd = read + MatchPipeline::kChunk;
  while (!endOfInput_ && read < chunkEnd) {
    // Never read past the size taken at the start, so a file that grows
    // meanwhile cannot make the content disagree with its header.
    const size_t capacity = std::min<size_t>(kBlockSize, remaining_);
    size_t got = 0;
    uint8_t* block = matches_.InputAt(read);
    if (capacity > 0) {
      const host::DosError error = source_->ReadBlock(block, capacity, got);
      if (error != 0) {
        if (status_ == 0) status_ = error;
        got = 0;
      }
    }
    remaining_ -= static_cast<uint32_t>(got);
    endOfInput_ = got < capacity || remaining_ == 0;
    crc_ = Crc16Update(crc_, block, got);
    read += got;
  }
}

}  // namespace lzhuf
