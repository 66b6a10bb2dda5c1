// The workers behind DecodeInOrder: each takes the next job, decodes it
// through an engine and a packet handle of its own, and leaves the reader
// for the calling thread, which hands them on in job order.
#include "collection/ordered_decoder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "host/status_codes.h"
#include "host/stop_signals.h"
#include "host/worker_threads.h"

namespace collection {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kWaitingEvery = std::chrono::milliseconds(100);
// How far the workers may run ahead of the delivery, in jobs per thread:
// enough to keep them busy past a long member, few enough that the readers
// waiting for their turn hold little.
constexpr size_t kAheadPerThread = 16;

// One thread's means of decoding: an engine for the extraction and a handle
// of its own on the packet it reads.
class Decoding {
 public:
  explicit Decoding(std::function<bool()> goOn) {
    engine_.SetProgressHook([goOn = std::move(goOn)](uint32_t, uint32_t) { return goOn(); });
  }

  uint16_t Decode(const DecodeJob& job, MemberReader& reader) {
    if (job.source != source_) {
      source_ = nullptr;
      if (const host::DosError error = file_.OpenAgain(*job.source)) return error;
      source_ = job.source;
    }
    engine_.SetOutputSink([&reader](const uint8_t* data, size_t length) { reader.Take(data, length); });
    engine_.PacketStatus = 0;
    engine_.ExtractFrom(file_, job.request, std::string());
    engine_.SetOutputSink(nullptr);
    return engine_.PacketStatus;
  }

 private:
  PacketEngine engine_;
  host::DosFile file_;
  const host::DosFile* source_ = nullptr;
};

struct Result {
  std::unique_ptr<MemberReader> reader;
  uint16_t status = 0;
  bool ready = false;
};

// A job decoded: its reader and status. Memory that runs out making the
// reader or in it is status 8, with no reader handed on.
Result DecodeJobWith(const std::vector<DecodeJob>& jobs, const DecodeCalls& calls, size_t index, Decoding& decoding) {
  Result result;
  result.ready = true;
  if (jobs[index].source == nullptr) return result;
  try {
    result.reader = calls.makeReader(index);
    result.status = decoding.Decode(jobs[index], *result.reader);
    result.reader->Finish();
  } catch (const std::bad_alloc&) {
    result.reader.reset();
    result.status = status::kOutOfMemory;
  }
  return result;
}

// `waiting` at most about ten times a second.
class Pacer {
 public:
  explicit Pacer(const std::function<bool()>& waiting) : waiting_(waiting) {}
  bool GoOn() {
    if (host::StopPending()) return false;
    if (!waiting_ || Clock::now() - last_ < kWaitingEvery) return true;
    last_ = Clock::now();
    return waiting_();
  }

 private:
  const std::function<bool()>& waiting_;
  Clock::time_point last_ = Clock::now();
};

bool DecodeAlone(const std::vector<DecodeJob>& jobs, const DecodeCalls& calls) {
  Pacer pacer(calls.waiting);
  bool stopped = false;
  Decoding decoding([&] {
    if (!stopped && !pacer.GoOn()) stopped = true;
    return !stopped;
  });
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (!pacer.GoOn()) return false;
    Result result = DecodeJobWith(jobs, calls, i, decoding);
    if (stopped || !calls.deliver(i, result.status, result.reader.get())) return false;
  }
  return true;
}

class ParallelRun {
 public:
  ParallelRun(const std::vector<DecodeJob>& jobs, const DecodeCalls& calls, size_t threads)
      : jobs_(jobs), calls_(calls), results_(jobs.size()), threads_(threads), ahead_(threads * kAheadPerThread) {
    const host::SignalsBlocked blocked;
    try {
      for (size_t i = 0; i < threads; ++i) workers_.emplace_back(&ParallelRun::Work, this);
    } catch (const std::system_error&) {
      // Fewer threads than asked for still do every job.
    }
  }
  ~ParallelRun() {
    Stop();
    for (std::thread& worker : workers_) worker.join();
  }
  ParallelRun(const ParallelRun&) = delete;
  ParallelRun& operator=(const ParallelRun&) = delete;

  bool Started() const { return !workers_.empty(); }

  bool Deliver() {
    Pacer pacer(calls_.waiting);
    for (size_t i = 0; i < jobs_.size(); ++i) {
      std::unique_lock lock(mutex_);
      awaited_ = i;
      // Workers waiting for room get it all at once before the delivery
      // waits itself: woken one delivery at a time, their wake-ups would
      // pace the whole run.
      if (!results_[i].ready && workersWaiting_ > 0) roomMade_.notify_all();
      while (!results_[i].ready) {
        if (jobDone_.wait_for(lock, kWaitingEvery) != std::cv_status::timeout) continue;
        lock.unlock();
        const bool goOn = pacer.GoOn();
        lock.lock();
        if (!goOn) return false;
      }
      Result result = std::move(results_[i]);
      lock.unlock();
      if (host::StopPending() || !calls_.deliver(i, result.status, result.reader.get())) return false;
      // Room is handed out a thread's worth at a time, not job by job.
      lock.lock();
      delivered_ = i + 1;
      const bool wake = workersWaiting_ > 0 && delivered_ % threads_ == 0;
      lock.unlock();
      if (wake) roomMade_.notify_all();
    }
    return true;
  }

 private:
  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    roomMade_.notify_all();
  }

  void Work() {
    Decoding decoding([this] { return !stopped_.load(std::memory_order_relaxed); });
    for (;;) {
      size_t index = 0;
      {
        std::unique_lock lock(mutex_);
        ++workersWaiting_;
        roomMade_.wait(lock, [&] { return stopped_ || next_ >= jobs_.size() || next_ < delivered_ + ahead_; });
        --workersWaiting_;
        if (stopped_ || next_ >= jobs_.size()) return;
        index = next_++;
      }
      Result result = DecodeJobWith(jobs_, calls_, index, decoding);
      bool awaited = false;
      {
        const std::lock_guard lock(mutex_);
        results_[index] = std::move(result);
        awaited = index == awaited_;
      }
      // Only the job the delivery waits for is worth waking it.
      if (awaited) jobDone_.notify_one();
    }
  }

  const std::vector<DecodeJob>& jobs_;
  const DecodeCalls& calls_;
  std::vector<Result> results_;
  const size_t threads_;
  const size_t ahead_;
  std::mutex mutex_;
  std::condition_variable jobDone_, roomMade_;
  size_t next_ = 0, delivered_ = 0;
  size_t awaited_ = 0;         // the job the delivery waits for
  size_t workersWaiting_ = 0;  // for room ahead of the delivery
  std::atomic<bool> stopped_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace

bool DecodeInOrder(const std::vector<DecodeJob>& jobs, const DecodeCalls& calls, int threads) {
  const size_t count = std::min(jobs.size(), static_cast<size_t>(std::max(threads, 1)));
  if (count <= 1) return DecodeAlone(jobs, calls);
  ParallelRun run(jobs, calls, count);
  return run.Started() ? run.Deliver() : DecodeAlone(jobs, calls);
}

}  // namespace collection
