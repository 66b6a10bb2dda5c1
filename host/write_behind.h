// Writes to a file in the order given, on a long copy from a thread of its
// own, so that the caller reads and parses the next block while the last
// one is written (on a packet of snippets the two take about as long). On
// the way the data is written back to the disk a megabyte at a time, so
// that the flush to come finds little left.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "host/dos_file.h"

namespace host {

class WriteBehind {
 public:
  static constexpr size_t kBlockBytes = 256 * 1024;

  // Writes go to `output` from its current position on; nothing else may
  // use `output` until Finish has returned. `expected`: about how many
  // bytes will be written, which decides whether a thread is worth it.
  WriteBehind(DosFile& output, int64_t expected);
  ~WriteBehind();  // waits for what was queued, without reporting
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // A block of kBlockBytes to read into, which no queued write still reads
  // (the one given before it may still be written: it only reads that
  // block too); nullptr without memory for blocks, when the caller reads
  // into its own buffer and each Write is made at once.
  uint8_t* NextBlock();
  // Queues `count` bytes at `bytes` after what was queued before. Bytes in
  // the block NextBlock gave last are written by the thread; any others
  // once everything queued is written, before Write returns.
  void Write(const uint8_t* bytes, size_t count);
  // Queues `count` bytes of `source` from `position` (DosFile::CopyRangeTo),
  // which must stay open until Finish.
  void Copy(DosFile& source, int64_t position, uint64_t count);
  // Waits for every queued job. The first error, after which no later job
  // ran; what was written is then unknown.
  DosError Finish();

 private:
  struct Job {
    const uint8_t* bytes = nullptr;  // a write; a copy of `source` when null
    size_t count = 0;
    int block = -1;  // the block the bytes are in, if one is
    DosFile* source = nullptr;
    int64_t position = 0;
    uint64_t copyCount = 0;
  };
  static constexpr int kBlocks = 4;
  // Below this a thread's start costs more than the overlap gains.
  static constexpr int64_t kAloneUpTo = 8 * 1024 * 1024;

  void Queue(const Job& job);
  void Work();
  // Runs one job on `output_` unless an earlier one failed.
  void Run(const Job& job);
  // In the caller's thread: starts writing back what lies in whole pages
  // before `written`, the output's position after jobs that succeeded.
  void WriteBackUpTo(int64_t written);
  void WaitUntilDone(std::unique_lock<std::mutex>& lock);

  DosFile& output_;
  int64_t end_ = 0;      // the output's position after the jobs run so far
  int64_t written_ = 0;  // end_ as the worker last left it without an error
  int64_t backTo_ = 0;   // the output before this is being written back
  std::unique_ptr<uint8_t[]> blocks_;
  int given_ = -1;  // the block NextBlock gave last
  std::mutex mutex_;
  std::condition_variable toWorker_, toCaller_;
  std::deque<Job> jobs_;
  int readers_[kBlocks] = {};  // queued or running writes from each block
  bool running_ = false;       // the worker runs a job taken off the queue
  bool finishing_ = false;
  DosError error_ = status::kOk;
  std::thread worker_;
};

}  // namespace host
