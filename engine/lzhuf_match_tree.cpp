// The LZHUF encoder's sliding window: ring reset, tree insertion with match
// recording, and tree deletion, in the order that fixes the output stream.
#include "engine/lzhuf_match_tree.h"

#include <bit>
#include <cstring>

namespace lzhuf {
namespace {

// Loads eight bytes so that comparing two loads as integers compares the
// bytes in order, first byte most significant.
uint64_t LoadOrdered(const uint8_t* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return std::endian::native == std::endian::little ? __builtin_bswap64(word) : word;
}

struct Comparison {
  int equal;  // leading bytes that agree, at most F
  bool less;  // a sorts before b at the first difference
};

// Compares two F-byte strings whose first bytes are equal, eight bytes at a
// time; bytes past F may be anything and do not count.
Comparison CompareKeys(const uint8_t* a, const uint8_t* b) {
  for (int i = 1; i < F; i += 8) {
    const uint64_t x = LoadOrdered(a + i);
    const uint64_t y = LoadOrdered(b + i);
    if (x != y) {
      const int first = i + std::countl_zero(x ^ y) / 8;
      if (first >= F) break;
      return {first, x < y};
    }
  }
  return {F, false};
}

}  // namespace

void MatchTree::Reset() {
  // The mirrored tail stays zero too: after the input ends, comparisons read
  // it, and the stream depends on what they find there.
  text_.fill(0);
  std::memset(text_.data(), ' ', kRingStart);
  for (int i = N + 1; i <= N + 256; ++i) son_[i][kRight] = kNil;
  dad_.fill(kNil);
  matchLength_ = 0;
  matchPosition_ = 0;
}

void MatchTree::InsertNode(int r) {
  const uint8_t* key = &text_[r];
  int p = N + 1 + key[0];
  int side = kRight;
  son_[r][kLeft] = son_[r][kRight] = kNil;
  // Kept in locals: stores through the byte ring could alias the members.
  int length = 0;
  int position = matchPosition_;
  for (;;) {
    const int next = son_[p][side];
    if (next == kNil) {
      son_[p][side] = static_cast<uint16_t>(r);
      dad_[r] = static_cast<uint16_t>(p);
      matchLength_ = length;
      matchPosition_ = position;
      return;
    }
    p = next;
    // The first byte is equal by the choice of tree.
    const uint8_t* candidate = &text_[p];
    const Comparison comparison = CompareKeys(key, candidate);
    const int i = comparison.equal;
    side = comparison.less ? kLeft : kRight;
    // Longer wins, then nearer; written without branches, since which way
    // these go is as unpredictable as the text.
    const int distance = ((r - p) & (N - 1)) - 1;
    const bool better = i > THRESHOLD && (i > length || (i == length && distance < position));
    length = better ? i : length;
    position = better ? distance : position;
    if (i >= F) break;
  }
  matchLength_ = length;
  matchPosition_ = position;
  // A full match: r takes p's place, so the tree keeps the newer position.
  dad_[r] = dad_[p];
  son_[r] = son_[p];
  dad_[son_[p][kLeft]] = static_cast<uint16_t>(r);
  dad_[son_[p][kRight]] = static_cast<uint16_t>(r);
  son_[dad_[p]][son_[dad_[p]][kRight] == p ? kRight : kLeft] = static_cast<uint16_t>(r);
  dad_[p] = kNil;
}

void MatchTree::DeleteNode(int p) {
  if (dad_[p] == kNil) return;
  int q;
  if (son_[p][kRight] == kNil) {
    q = son_[p][kLeft];
  } else if (son_[p][kLeft] == kNil) {
    q = son_[p][kRight];
  } else {
    // Two children: the in-order predecessor takes p's place.
    q = son_[p][kLeft];
    if (son_[q][kRight] != kNil) {
      do {
        q = son_[q][kRight];
      } while (son_[q][kRight] != kNil);
      son_[dad_[q]][kRight] = son_[q][kLeft];
      dad_[son_[q][kLeft]] = dad_[q];
      son_[q][kLeft] = son_[p][kLeft];
      dad_[son_[p][kLeft]] = static_cast<uint16_t>(q);
    }
    son_[q][kRight] = son_[p][kRight];
    dad_[son_[p][kRight]] = static_cast<uint16_t>(q);
  }
  dad_[q] = dad_[p];
  son_[dad_[p]][son_[dad_[p]][kRight] == p ? kRight : kLeft] = static_cast<uint16_t>(q);
  dad_[p] = kNil;
}

}  // namespace lzhuf
