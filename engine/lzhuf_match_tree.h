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
  template <bool kRecordMatch>
  void Insert(int r);
  void SetMatch(uint32_t best) {
    matchLength_ = static_cast<int>(best >> 12);
    matchPosition_ = static_cast<int>(N - 1 - (best & (N - 1)));
  }
  int matchLength_ = 0;
  int matchPosition_ = 0;
  std::array<uint64_t, 256>* steps_ = nullptr;
};

}  // namespace lzhuf
