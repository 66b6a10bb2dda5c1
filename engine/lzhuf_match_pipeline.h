// The encoder's match finding, run ahead of the parse: every position's
// longest match, found by workers that each keep some of the 256 trees.
#pragma once
#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/lzhuf_match_tree.h"

namespace lzhuf {

// Which trees go together changes nothing in the results: the window's
// changes are the same whatever the parse does, and a tree only ever sees
// the positions that start with its byte, in input order. So the trees can
// be kept by separate workers, each replaying every position of the input
// but changing only its own trees, each at its own pace, and queueing the
// matches of its positions in input order for the parse.
class MatchPipeline {
 public:
  static constexpr size_t kChunk = 32 * 1024;  // input the caller adds at once
  static constexpr size_t kRing = 16 * kChunk;  // input and matches kept, by position
  static constexpr int kMaxWorkers = 16;

  MatchPipeline() = default;
  ~MatchPipeline() { End(); }
  MatchPipeline(const MatchPipeline&) = delete;
  MatchPipeline& operator=(const MatchPipeline&) = delete;

  // Starts a member with `workers` threads (0: the parse moves one window
  // itself, see MatchReached; at most kMaxWorkers). May throw
  // std::bad_alloc; threads that cannot start leave the work to the parse.
  void Begin(int workers);
  // Whether input up to `end` fits beside what is still in use by the
  // workers and by a parse at position `k`.
  bool HasRoom(uint64_t end, uint64_t k);
  // Where the caller puts input byte `index`; a block of up to kChunk bytes
  // starting at a multiple of its size never wraps.
  uint8_t* InputAt(uint64_t index) { return &input_[index & (kRing - 1)]; }
  uint8_t Input(uint64_t index) const { return input_[index & (kRing - 1)]; }
  // Input bytes [0, end) are there and, when `last`, nothing follows.
  void Publish(uint64_t end, bool last);
  // Positions [0, Ready()) have their match.
  uint64_t Ready();
  // Sleeps until position k has its match.
  void WaitForMatches(uint64_t k);
  // The parse has reached position k: matches before it may be overwritten.
  void Consumed(uint64_t k);
  // Position k's longest match: length (already cut to the input left) in
  // the upper bits, ring distance - 1 in the low 12. The parse asks for
  // the positions it reaches in order, and passes over the others with Pass.
  uint32_t Match(uint64_t k) const {
    const unsigned owner = owner_[Input(k)];
    return queues_[owner][passed_[owner] & (kRing - 1)];
  }
  // The parse moves on from position k by `count` positions.
  void Pass(uint64_t k, int count) {
    for (uint64_t end = k + static_cast<uint64_t>(count); k < end; ++k) ++passed_[owner_[Input(k)]];
  }
  // Without workers the parse moves the one window itself: the same for the
  // position it has reached, k (at or past the last one asked for), with
  // input [0, read) read. The positions passed over are linked into the
  // trees without looking for their matches, which the parse never reads.
  bool Direct() const { return threads_.empty(); }
  uint32_t MatchReached(uint64_t k, uint64_t read) { return replays_[0]->Follow(*this, k, read); }
  // Stops and joins the workers.
  void End();

 private:
  // One worker's share: its trees and the matches of their positions.
  struct Replay {
    MatchTree tree;
    std::array<bool, 256> mine{};
    // Its positions' matches in input order, `written` of them so far. Not
    // cleared: only what the replay wrote is ever read.
    std::unique_ptr<uint32_t[]> matches = std::make_unique_for_overwrite<uint32_t[]>(kRing);
    uint64_t written = 0;
    // The worker's own: the window as the encoder moves it.
    int s = 0, r = kRingStart, len = 0;
    uint64_t taken = 0;     // input bytes taken into the window
    uint64_t position = 0;  // the position last inserted
    // Follow's matches of that position and, when both were inserted at
    // once, of the one before it.
    uint32_t match = 0, previousMatch = 0;
    bool started = false;
    // Published under the lock once a run is over.
    uint64_t done = 0;
    bool finished = false;
    void Reset();
    void Run(const MatchPipeline& pipeline, uint64_t end, bool last);
    uint32_t Follow(const MatchPipeline& pipeline, uint64_t k, uint64_t read);
    void Start(const MatchPipeline& pipeline, uint64_t end);
  };

  void AssignTrees(uint64_t end);
  void WorkerLoop(Replay& replay);
  // Under the lock: whether `replay` may run now, up to `end`, and whether
  // that is the end of the input.
  bool CanRun(const Replay& replay, uint64_t& end, bool& last) const;
  // Under the lock: the input byte the slowest replay has yet to take.
  uint64_t SlowestDone() const;
  uint64_t ReadyLocked() const;

  std::unique_ptr<uint8_t[]> input_;  // allocated by the first Begin
  std::vector<std::unique_ptr<Replay>> replays_;  // kept from member to member
  size_t active_ = 0;                             // those the member uses
  // The parse's side of the queues: the replay that keeps each byte's tree,
  // each replay's queue, and how many of its positions the parse has passed.
  std::array<uint8_t, 256> owner_{};
  std::array<const uint32_t*, kMaxWorkers> queues_{};
  std::array<uint64_t, kMaxWorkers> passed_{};
  bool assigned_ = false;
  std::unique_ptr<Replay> probe_;  // measures what each tree costs

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable workCv_, progressCv_;
  uint64_t available_ = 0;  // input published
  bool last_ = false;
  uint64_t consumed_ = 0;  // the parse's position
  uint64_t notifiedAt_ = 0;  // consumed_ when workers were last woken for room
  bool quit_ = false;
};

}  // namespace lzhuf
