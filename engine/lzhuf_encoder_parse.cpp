// The LZHUF encoder's main loop: input read a chunk ahead into the match
// pipeline, and the greedy parse over the matches it finds.
#include <algorithm>
#include <new>

#include "engine/crc16.h"
#include "engine/lzhuf_encoder.h"
#include "host/status_codes.h"
#include "host/worker_threads.h"

namespace lzhuf {
namespace {

// Below this size a member is done before threads would have started.
constexpr uint32_t kParallelFrom = 256 * 1024;
// The worker holding the space's tree, which cannot be split, bounds the
// whole: past eight workers (measured on 22 MB of source text) more only
// contend for the cores, and slow down much more when others use them.
constexpr int kMostWorkers = 8;
static_assert(kMostWorkers <= MatchPipeline::kMaxWorkers);
static_assert(MatchPipeline::kChunk % kBlockSize == 0, "a block read must never wrap the input ring");

int WorkersFor(uint32_t size) {
  if (size < kParallelFrom) return 0;
  const int cores = host::UsableCores();
  return cores < 2 ? 0 : std::min(cores - 1, kMostWorkers);
}

// The workers are stopped however Encode is left, a throwing hook included.
struct WorkersStop {
  MatchPipeline& matches;
  ~WorkersStop() { matches.End(); }
};

}  // namespace

uint16_t Encoder::Encode(ByteSource& source, uint32_t size, ByteSink& sink, ProgressReport* progress) {
  StartStream(sink);
  source_ = &source;
  remaining_ = size;
  endOfInput_ = false;
  readError_ = 0;
  crc_ = 0;
  textsize_ = 0;
  try {
    matches_.Begin(workers_ >= 0 ? workers_ : WorkersFor(size));
  } catch (const std::bad_alloc&) {
    return status::kOutOfMemory;
  }
  const WorkersStop stop{matches_};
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
    // Until the input's end is seen, symbols stop where the window of a
    // parse reading one byte per step could reach past what is read, so
    // that its progress counts are the ones reported.
    const uint64_t usable = endOfInput_ ? ready : std::min(ready, read > 2 * F ? read - (2 * F - 1) : 0);
    if (k < usable) {
      EncodeSymbols(k, usable, read, progress, threshold);
      matches_.Consumed(k);
    } else if (endOfInput_ && k >= read) {
      break;
    } else if (k >= ready) {
      matches_.WaitForMatches(k);
    }  // else the next chunk is read first, for which there is room
    if (status_ != 0) break;
  }
  // A read that failed on the first block stops the member before any symbol.
  if (status_ == 0) status_ = readError_;
  if (status_ == 0) EncodeEnd();
  return status_;
}

void Encoder::EncodeSymbols(uint64_t& k, uint64_t ready, uint64_t read, ProgressReport* progress,
                            uint32_t& threshold) {
  const bool direct = matches_.Direct();
  while (k < ready && status_ == 0) {
    const uint32_t match = direct ? matches_.MatchReached(k, read) : matches_.Match(k);
    int m = static_cast<int>(match >> 12);
    if (m > THRESHOLD) {
      EncodeChar(255 - THRESHOLD + m);
      EncodePosition(match & (N - 1));
    } else {
      m = 1;
      EncodeChar(matches_.Input(k));
    }
    if (!direct) matches_.Pass(k, m);
    k += static_cast<uint64_t>(m);
    // A failed read counts where a parse reading one byte per step meets
    // it: at the symbol whose window reaches the byte that was not read.
    if (readError_ != 0 && k + F > read && status_ == 0) status_ = readError_;
    // What a window reading one byte per step would have read by now.
    textsize_ = static_cast<uint32_t>(std::min<uint64_t>(read, k + F));
    if (progress && progress->report && textsize_ > threshold) {
      threshold += progress->step;
      if (!progress->report(textsize_) && status_ == 0) status_ = status::kUserAbort;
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
      const host::DosError error = source_->Read(block, capacity, got);
      if (error != 0) {
        // Kept until the parse gets there: a stop or a write failure
        // before that point is what the member reports.
        readError_ = error;
        got = 0;
      }
    }
    remaining_ -= static_cast<uint32_t>(got);
    endOfInput_ = got < capacity || remaining_ == 0 || readError_ != 0;
    crc_ = Crc16Update(crc_, block, got);
    read += got;
  }
}

}  // namespace lzhuf
