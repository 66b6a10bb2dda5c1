// The LZHUF encoder's sliding window: ring reset, tree insertion with match
// recording, and tree deletion, in the order that fixes the output stream.
#include "engine/lzhuf_match_tree.h"

#include <cstring>

namespace lzhuf {

void MatchTree::Reset() {
  // The mirrored tail stays zero too: after the input ends, comparisons read
  // it, and the stream depends on what they find there.
  text_.fill(0);
  std::memset(text_.data(), ' ', kRingStart);
  for (int i = N + 1; i <= N + 256; ++i) rson_[i] = kNil;
  dad_.fill(kNil);
  matchLength_ = 0;
  matchPosition_ = 0;
}

void MatchTree::InsertNode(int r) {
  const uint8_t* key = &text_[r];
  int p = N + 1 + key[0];
  int cmp = 1;
  rson_[r] = lson_[r] = kNil;
  matchLength_ = 0;
  for (;;) {
    if (cmp >= 0) {
      if (rson_[p] == kNil) {
        rson_[p] = static_cast<uint16_t>(r);
        dad_[r] = static_cast<uint16_t>(p);
        return;
      }
      p = rson_[p];
    } else {
      if (lson_[p] == kNil) {
        lson_[p] = static_cast<uint16_t>(r);
        dad_[r] = static_cast<uint16_t>(p);
        return;
      }
      p = lson_[p];
    }
    // The first byte is equal by the choice of tree.
    const uint8_t* candidate = &text_[p];
    int i = 1;
    cmp = 0;
    for (; i < F; ++i) {
      cmp = key[i] - candidate[i];
      if (cmp != 0) break;
    }
    if (i > THRESHOLD) {
      const int distance = ((r - p) & (N - 1)) - 1;
      if (i > matchLength_) {
        matchPosition_ = distance;
        matchLength_ = i;
        if (i >= F) break;
      } else if (i == matchLength_ && distance < matchPosition_) {
        matchPosition_ = distance;
      }
    }
  }
  // A full match: r takes p's place, so the tree keeps the newer position.
  dad_[r] = dad_[p];
  lson_[r] = lson_[p];
  rson_[r] = rson_[p];
  dad_[lson_[p]] = static_cast<uint16_t>(r);
  dad_[rson_[p]] = static_cast<uint16_t>(r);
  if (rson_[dad_[p]] == p)
    rson_[dad_[p]] = static_cast<uint16_t>(r);
  else
    lson_[dad_[p]] = static_cast<uint16_t>(r);
  dad_[p] = kNil;
}

void MatchTree::DeleteNode(int p) {
  if (dad_[p] == kNil) return;
  int q;
  if (rson_[p] == kNil) {
    q = lson_[p];
  } else if (lson_[p] == kNil) {
    q = rson_[p];
  } else {
    // Two children: the in-order predecessor takes p's place.
    q = lson_[p];
    if (rson_[q] != kNil) {
      do {
        q = rson_[q];
      } while (rson_[q] != kNil);
      rson_[dad_[q]] = lson_[q];
      dad_[lson_[q]] = dad_[q];
      lson_[q] = lson_[p];
      dad_[lson_[p]] = static_cast<uint16_t>(q);
    }
    rson_[q] = rson_[p];
    dad_[rson_[p]] = static_cast<uint16_t>(q);
  }
  dad_[q] = dad_[p];
  if (rson_[dad_[p]] == p)
    rson_[dad_[p]] = static_cast<uint16_t>(q);
  else
    lson_[dad_[p]] = static_cast<uint16_t>(q);
  dad_[p] = kNil;
}

}  // namespace lzhuf
