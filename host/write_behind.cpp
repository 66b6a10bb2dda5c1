// The worker of WriteBehind and the hand-over of blocks between it and the
// thread that reads into them.
#include "host/write_behind.h"

#include <new>
#include <system_error>

#include "host/worker_threads.h"

namespace host {

WriteBehind::WriteBehind(DosFile& output, int64_t expected) : output_(output) {
  error_ = output_.Position(end_);
  written_ = backTo_ = end_;
  blocks_.reset(new (std::nothrow) uint8_t[kBlocks * kBlockBytes]);
  // A thread pays for its start only on a long copy.
  if (expected < kAloneUpTo) return;
  const SignalsBlocked blocked;
  try {
    worker_ = std::thread(&WriteBehind::Work, this);
  } catch (const std::system_error&) {
    // Without a worker every job runs in the caller's thread as it is queued.
  }
}

WriteBehind::~WriteBehind() { Finish(); }

uint8_t* WriteBehind::NextBlock() {
  if (!blocks_) return nullptr;
  // Written at once, a block is free again when the next is wanted.
  const int next = worker_.joinable() ? (given_ + 1) % kBlocks : 0;
  std::unique_lock lock(mutex_);
  toCaller_.wait(lock, [&] { return readers_[next] == 0; });
  given_ = next;
  const int64_t written = written_;
  lock.unlock();
  // The caller reads faster than the worker writes, so the write-back is
  // started from here, between reads, and the worker only writes.
  WriteBackUpTo(written);
  return blocks_.get() + static_cast<size_t>(next) * kBlockBytes;
}

void WriteBehind::Write(const uint8_t* bytes, size_t count) {
  if (count == 0) return;
  Job job;
  job.bytes = bytes;
  job.count = count;
  const uint8_t* given = given_ < 0 ? nullptr : blocks_.get() + static_cast<size_t>(given_) * kBlockBytes;
  if (given != nullptr && bytes >= given && bytes + count <= given + kBlockBytes) job.block = given_;
  Queue(job);
}

void WriteBehind::Copy(DosFile& source, int64_t position, uint64_t count) {
  if (count == 0) return;
  Job job;
  job.source = &source;
  job.position = position;
  job.copyCount = count;
  Queue(job);
}

void WriteBehind::Queue(const Job& job) {
  std::unique_lock lock(mutex_);
  // Bytes the caller may overwrite once Write returns are written now.
  if (worker_.joinable() && (job.bytes == nullptr || job.block >= 0)) {
    try {
      jobs_.push_back(job);
      if (job.block >= 0) ++readers_[job.block];
      toWorker_.notify_one();
      return;
    } catch (const std::bad_alloc&) {
      // No room in the queue: the job runs here, after the others.
    }
  }
  WaitUntilDone(lock);
  lock.unlock();
  Run(job);
  if (error_ == status::kOk) WriteBackUpTo(end_);
}

DosError WriteBehind::Finish() {
  {
    std::unique_lock lock(mutex_);
    WaitUntilDone(lock);
    finishing_ = true;
  }
  toWorker_.notify_one();
  if (worker_.joinable()) worker_.join();
  return error_;
}

void WriteBehind::WaitUntilDone(std::unique_lock<std::mutex>& lock) {
  toCaller_.wait(lock, [&] { return jobs_.empty() && !running_; });
}

void WriteBehind::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    toWorker_.wait(lock, [&] { return !jobs_.empty() || finishing_; });
    if (jobs_.empty()) return;
    const Job job = jobs_.front();
    jobs_.pop_front();
    running_ = true;
    lock.unlock();
    Run(job);
    lock.lock();
    running_ = false;
    if (error_ == status::kOk) written_ = end_;
    if (job.block >= 0) --readers_[job.block];
    toCaller_.notify_one();
  }
}

// Only one thread runs jobs at a time: the worker, or the caller while the
// queue is empty and the worker waits; the mutex orders their turns.
void WriteBehind::Run(const Job& job) {
  if (error_ != status::kOk) return;
  if (job.bytes != nullptr) {
    error_ = output_.Write(job.bytes, job.count);
    end_ += static_cast<int64_t>(job.count);
  } else {
    error_ = job.source->CopyRangeTo(output_, job.position, job.copyCount);
    end_ += static_cast<int64_t>(job.copyCount);
  }
}

void WriteBehind::WriteBackUpTo(int64_t written) {
  constexpr int64_t kPage = 4096;
  constexpr int64_t kWriteBackEvery = 1024 * 1024;
  // Whole pages only: a write into a page that is being written back waits
  // for the disk.
  const int64_t pageEnd = written / kPage * kPage;
  if (pageEnd - backTo_ < kWriteBackEvery) return;
  output_.StartWriteBack(backTo_, pageEnd - backTo_);
  backTo_ = pageEnd;
}

}  // namespace host
