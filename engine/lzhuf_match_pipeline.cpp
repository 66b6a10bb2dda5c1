// The match pipeline: the window replayed position by position by each
// worker for its own trees, the trees shared out by what they cost, and the
// hand-over between the caller and the workers; without workers, the one
// window moved by the parse.
#include "engine/lzhuf_match_pipeline.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <numeric>
#include <exception>

namespace lzhuf {

void MatchPipeline::Replay::Reset() {
  tree.Reset();
  mine.fill(false);
  s = 0;
  r = kRingStart;
  len = 0;
  taken = position = written = 0;
  match = previousMatch = 0;
  started = false;
  done = 0;
  finished = false;
}

void MatchPipeline::Begin(int workers) {
  End();
  if (!input_) input_ = std::make_unique_for_overwrite<uint8_t[]>(kRing);
  const size_t count = static_cast<size_t>(std::clamp(workers, 1, kMaxWorkers));
  while (replays_.size() < count) replays_.push_back(std::make_unique<Replay>());
  active_ = count;
  for (size_t i = 0; i < active_; ++i) replays_[i]->Reset();
  assigned_ = false;
  passed_.fill(0);
  available_ = consumed_ = notifiedAt_ = 0;
  last_ = false;
  // Without workers the one window keeps every tree.
  replays_[0]->mine.fill(true);
  if (workers <= 0) return;
  // Workers start with every signal blocked, so that signals reach the
  // program's own thread and its handlers, as without workers.
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    for (size_t i = 0; i < active_; ++i) threads_.emplace_back(&MatchPipeline::WorkerLoop, this, std::ref(*replays_[i]));
  } catch (const std::exception&) {
    // No more threads (or no memory for one): the parse does all the
    // work, with one window.
    End();
    active_ = 1;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void MatchPipeline::AssignTrees(uint64_t end) {
  // What each tree costs is measured on the first chunk: one window over
  // it, counting the steps of every insertion by tree. The longest first,
  // each to the least loaded worker.
  if (!probe_) probe_ = std::make_unique<Replay>();
  Replay& probe = *probe_;
  probe.Reset();
  probe.mine.fill(true);
  std::array<uint64_t, 256> weight{};
  probe.tree.CountStepsInto(&weight);
  if (end > 0) probe.Follow(*this, std::min<uint64_t>(end, kChunk) - 1, end);
  probe.tree.CountStepsInto(nullptr);
  std::array<int, 256> order;
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return weight[a] > weight[b]; });
  std::array<uint64_t, kMaxWorkers> load{};
  for (size_t i = 0; i < active_; ++i) {
    replays_[i]->mine.fill(false);
    queues_[i] = replays_[i]->matches.get();
  }
  for (const int c : order) {
    const size_t least = static_cast<size_t>(std::min_element(load.begin(), load.begin() + active_) - load.begin());
    load[least] += weight[c];
    replays_[least]->mine[c] = true;
    owner_[c] = static_cast<uint8_t>(least);
  }
  assigned_ = true;
}

uint64_t MatchPipeline::SlowestDone() const {
  uint64_t slowest = UINT64_MAX;
  for (size_t i = 0; i < active_; ++i) slowest = std::min(slowest, replays_[i]->done);
  return slowest;
}

bool MatchPipeline::HasRoom(uint64_t end, uint64_t k) {
  std::lock_guard<std::mutex> lock(mutex_);
  return end <= std::min(SlowestDone(), k) + kRing;
}

void MatchPipeline::Publish(uint64_t end, bool last) {
  if (threads_.empty()) {
    // The parse follows with the window (MatchReached).
    available_ = end;
    last_ = last;
    replays_[0]->done = end;
    replays_[0]->finished = last;
    return;
  }
  if (!assigned_) AssignTrees(end);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    available_ = end;
    last_ = last;
  }
  workCv_.notify_all();
}

uint64_t MatchPipeline::Ready() {
  std::lock_guard<std::mutex> lock(mutex_);
  return ReadyLocked();
}

uint64_t MatchPipeline::ReadyLocked() const {
  bool finished = true;
  for (size_t i = 0; i < active_; ++i) finished = finished && replays_[i]->finished;
  if (finished) return available_;
  // Position k is complete once input byte k + F - 1 is in the window.
  const uint64_t slowest = SlowestDone();
  return slowest >= F ? slowest - (F - 1) : 0;
}

void MatchPipeline::WaitForMatches(uint64_t k) {
  if (threads_.empty()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  // Whatever room the parse made is handed on first: the slowest replay
  // may be waiting for it.
  consumed_ = notifiedAt_ = k;
  workCv_.notify_all();
  progressCv_.wait(lock, [&] { return ReadyLocked() > k; });
}

void MatchPipeline::Consumed(uint64_t k) {
  if (threads_.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    consumed_ = k;
    // Replays waiting for room need a chunk of it.
    if (k < notifiedAt_ + kChunk) return;
    notifiedAt_ = k;
  }
  workCv_.notify_all();
}

void MatchPipeline::End() {
  if (threads_.empty()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  workCv_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  quit_ = false;
}

bool MatchPipeline::CanRun(const Replay& replay, uint64_t& end, bool& last) const {
  if (replay.finished) return false;
  // Matches are written up to the input's end - 1: never over ones the
  // parse has yet to read.
  end = std::min(available_, consumed_ + kRing);
  last = last_ && end == available_;
  // A chunk at a time, so that the threads do not hand each other crumbs.
  return last || end >= replay.done + kChunk;
}

void MatchPipeline::WorkerLoop(Replay& replay) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    uint64_t end = 0;
    bool last = false;
    workCv_.wait(lock, [&] { return quit_ || CanRun(replay, end, last); });
    if (quit_) return;
    lock.unlock();
    replay.Run(*this, end, last);
    lock.lock();
    // Only the slowest replay holds the parse back.
    const bool wasSlowest = replay.done == SlowestDone();
    replay.done = end;
    replay.finished = last;
    if (wasSlowest) progressCv_.notify_one();
  }
}

void MatchPipeline::Replay::Start(const MatchPipeline& pipeline, uint64_t end) {
  started = true;
  len = static_cast<int>(std::min<uint64_t>(F, end));
  for (int j = 0; j < len; ++j) tree.Put(r + j, pipeline.Input(static_cast<uint64_t>(j)));
  taken = static_cast<uint64_t>(len);
  for (int i = 1; i <= F; ++i)
    if (mine[tree.At(r - i)]) tree.LinkNode(r - i);  // the run of spaces: no match is read
}

uint32_t MatchPipeline::Replay::Follow(const MatchPipeline& pipeline, uint64_t k, uint64_t read) {
  // The window's steps of Run, for every tree; only the positions reached
  // look for their match. Until the input's end the parse stays far enough
  // behind it that every step has its byte, and that the step past k has
  // its byte too.
  auto packed = [&](int length, int position) {
    return (static_cast<uint32_t>(std::min(length, len)) << 12) | static_cast<uint32_t>(position);
  };
  if (!started) {
    Start(pipeline, read);
    tree.InsertNode(r);
    match = packed(tree.MatchLength(), tree.MatchPosition());
  }
  int s0 = s, r0 = r;
  while (position < k) {
    const int a = (r0 + 1) & (N - 1), b = (r0 + 2) & (N - 1);
    const int oldest = (s0 + 1) & (N - 1);
    // Two steps at once, their insertions walked together, when their
    // trees differ and the second step's deletion is not from the first
    // one's tree (that node is still there for it to meet). The second may
    // be the step past k: its match is kept for the parse's next position,
    // which a literal makes k + 1.
    if (taken + 2 <= read && tree.At(a) != tree.At(b) && tree.At(oldest) != tree.At(a)) {
      tree.DeleteNode(s0);
      tree.Put(s0, pipeline.Input(taken++));
      tree.DeleteNode(oldest);
      tree.Put(oldest, pipeline.Input(taken++));
      s0 = (s0 + 2) & (N - 1);
      r0 = b;
      position += 2;
      // The first is reached only as k, the second as k or k + 1.
      if (position - 1 == k) {
        tree.InsertPair<true, true>(a, b);
        previousMatch = packed(tree.FirstLength(), tree.FirstPosition());
        match = packed(tree.MatchLength(), tree.MatchPosition());
      } else if (position == k) {
        tree.InsertPair<false, true>(a, b);
        match = packed(tree.MatchLength(), tree.MatchPosition());
      } else {
        tree.InsertPair<false, false>(a, b);
      }
      continue;
    }
    const bool reached = ++position == k;
    tree.DeleteNode(s0);
    // No byte left to take: the input has ended and the window drains.
    const bool draining = taken == read;
    if (!draining) tree.Put(s0, pipeline.Input(taken++));
    s0 = (s0 + 1) & (N - 1);
    r0 = (r0 + 1) & (N - 1);
    if (draining && --len == 0) continue;
    if (reached) {
      tree.InsertNode(r0);
      match = packed(tree.MatchLength(), tree.MatchPosition());
    } else {
      tree.LinkNode(r0);
    }
  }
  s = s0;
  r = r0;
  return position == k ? match : previousMatch;
}

void MatchPipeline::Replay::Run(const MatchPipeline& pipeline, uint64_t end, bool last) {
  // The same steps as the encoder's window, in the same order; only the
  // trees of this replay's bytes are changed. The window's place is kept in
  // locals: the tree calls would otherwise make the compiler reload it.
  int s0 = s, r0 = r;
  uint64_t k = position;
  auto insert = [&] {
    tree.InsertNode(r0);
    const uint32_t length = static_cast<uint32_t>(std::min(tree.MatchLength(), len));
    matches[written++ & (kRing - 1)] = (length << 12) | static_cast<uint32_t>(tree.MatchPosition());
  };
  if (!started && end > 0) {
    Start(pipeline, end);
    if (mine[tree.At(r0)]) insert();
  }
  for (; taken < end; ++taken) {
    if (mine[tree.At(s0)]) tree.DeleteNode(s0);
    tree.Put(s0, pipeline.Input(taken));
    s0 = (s0 + 1) & (N - 1);
    r0 = (r0 + 1) & (N - 1);
    ++k;
    if (mine[tree.At(r0)]) insert();
  }
  if (last) {
    while (len > 0) {  // the input has ended: the window drains
      if (mine[tree.At(s0)]) tree.DeleteNode(s0);
      s0 = (s0 + 1) & (N - 1);
      r0 = (r0 + 1) & (N - 1);
      ++k;
      if (--len > 0 && mine[tree.At(r0)]) insert();
    }
  }
  s = s0;
  r = r0;
  position = k;
}

}  // namespace lzhuf
