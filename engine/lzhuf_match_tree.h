// The LZHUF encoder's sliding window: a 4096-byte ring with a mirrored tail
// and binary search trees over its positions that find the longest match.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/lzhuf_tree.h"

namespace lzhuf {

constexpr int kRingStart = N - F;  // first write index (4036)
constexpr uint16_t kNil = N;       // "no node"

class MatchTree {
 public:
  // Ring: spaces before kRingStart and zeros from there on, as a fresh
  // encoder sees it; every tree empty. Done for every member, because
  // leftovers past the input's end would change later match choices.
  void Reset();

  // Stores a byte at ring position `s`, keeping the mirrored tail in step.
  void Put(int s, uint8_t byte) {
    text_[s] = byte;
    if (s < F - 1) text_[s + N] = byte;
  }
  uint8_t* Ring() { return text_.data(); }
  uint8_t At(int position) const { return text_[position]; }

  // Links position r into the tree of its first byte and records the
  // longest (then nearest) earlier match in MatchLength/MatchPosition.
  void InsertNode(int r) { Insert<true>(r); }
  // The same change to the tree without recording a match, for positions
  // whose match the parse never reads: those inside a match being sent.
  void LinkNode(int r) { Insert<false>(r); }
  // InsertNode(a) then InsertNode(b), for two positions in different trees
  // (first bytes differ), with the two walks taken in step so that the
  // loads of one overlap the other's: a walk waits on a load per step, and
  // alone leaves the core mostly idle. Only the match of b is left in
  // MatchLength/MatchPosition; a's is FirstLength/FirstPosition.
  template <bool kRecordFirst, bool kRecordSecond>
  void InsertPair(int a, int b);
  int FirstLength() const { return firstLength_; }
  int FirstPosition() const { return firstPosition_; }
  // Unlinks position p; nothing happens when p is in no tree.
  void DeleteNode(int p);

  int MatchLength() const { return matchLength_; }
  int MatchPosition() const { return matchPosition_; }

  // While set, every insertion adds the steps of its walk to the count of
  // its tree (by first byte): what the tree costs, measured.
  void CountStepsInto(std::array<uint64_t, 256>* steps) { steps_ = steps; }

 private:
  // N + F - 1 bytes: positions N.. mirror 0..F-2 so that comparisons never
  // wrap; the slack lets a comparison load 64 bytes from any ring position
  // and a NIL child's word be loaded without a check.
  static constexpr size_t kSlack = 15;
  static_assert(N - 1 + 64 <= N + F - 1 + kSlack);
  std::array<uint8_t, N + F - 1 + kSlack> text_{};
  // Left (0) and right (1) child of every node, side by side so that the
  // search loads both at once and picks one by the comparison's sign.
  // N+1 .. N+256 are the roots, one per first byte, with right children only.
  enum Side { kLeft = 0, kRight = 1 };
  std::array<std::array<uint16_t, 2>, N + 257> son_{};
  std::array<uint16_t, N + 1> dad_{};
  // One insertion's walk down its tree, taken a step at a time. Kept small:
  // two of them live in registers at once.
  struct Walk {
    uint64_t keyWord;  // key bytes 1..8, which decide almost every step
    uint64_t word;     // the same bytes of the node reached
    int r;             // the position inserted
    // The node reached; once the walk is over, that node times 4 plus the
    // Side on which r becomes its child, or kFull when the node equals the
    // key throughout and r takes its place.
    int p;
    // The best match so far as one number, length above nearness (the low
    // 12 bits are 4095 - distance), so that "longer wins, then nearer" is a
    // single maximum.
    uint32_t best;
  };
  static constexpr int kFull = 2;
  // Begins the walk for r; false when r was the first of its tree and is
  // linked already.
  bool Begin(Walk& walk, int r);
  // One step down; false once the walk has found r's place.
  template <bool kRecordMatch>
  bool Step(Walk& walk);
  // Links r where its walk ended.
  void Finish(const Walk& walk);
  template <bool kRecordMatch>
  void Insert(int r);
  static void Unpack(uint32_t best, int& length, int& position) {
    length = static_cast<int>(best >> 12);
    position = static_cast<int>(N - 1 - (best & (N - 1)));
  }
  void SetMatch(uint32_t best) { Unpack(best, matchLength_, matchPosition_); }
  int matchLength_ = 0;
  int matchPosition_ = 0;
  int firstLength_ = 0;
  int firstPosition_ = 0;
  std::array<uint64_t, 256>* steps_ = nullptr;
};

}  // namespace lzhuf
