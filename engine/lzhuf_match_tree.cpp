// The LZHUF encoder's sliding window: ring reset, tree insertion with match
// recording, and tree deletion, in the order that fixes the output stream.
#include "engine/lzhuf_match_tree.h"

#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Compares two F-byte strings whose first bytes are equal; bytes past F may
// be anything and do not count. Reached when the first word agrees, which
// in repetitive text is often, so the 64 bytes are compared at once: a loop
// would leave at an unpredictable word.
[[gnu::always_inline]] inline Comparison CompareKeys(const uint8_t* a, const uint8_t* b) {
  static_assert(F <= 64);
#if defined(__SSE2__)
  uint64_t equalBytes = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 16 * i));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * i));
    equalBytes |= static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)))) << (16 * i);
  }
  const int first = std::countr_one(equalBytes);
  if (first >= F) return {F, false};
  return {first, a[first] < b[first]};
#else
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
#endif
}

// Replaces child and word by the right ones when above > below (unsigned).
// The walk's direction is a coin toss: a branch on it would mispredict about
// every other step, so it is made with conditional moves, which compilers do
// not reliably choose on their own.
inline void SelectRightWhenAbove(uint64_t above, uint64_t below, uint64_t rightChild, uint64_t rightWord,
                                 uint64_t& child, uint64_t& word) {
#if defined(__x86_64__)
  asm("cmpq %[below], %[above]\n\t"
      "cmovaq %[rightChild], %[child]\n\t"
      "cmovaq %[rightWord], %[word]"
      : [child] "+r"(child), [word] "+r"(word)
      : [above] "r"(above), [below] "r"(below), [rightChild] "r"(rightChild), [rightWord] "r"(rightWord)
      : "cc");
#else
  const uint64_t mask = uint64_t{0} - static_cast<uint64_t>(above > below);
  child ^= (child ^ rightChild) & mask;
  word ^= (word ^ rightWord) & mask;
#endif
}

// One child out of a node's two child slots loaded as one 32-bit word.
int ChildOf(uint32_t children, unsigned side) {
  constexpr unsigned kLeftHalf = std::endian::native == std::endian::little ? 0 : 1;
  return static_cast<int>((children >> (16 * (side ^ kLeftHalf))) & 0xFFFF);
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

[[gnu::always_inline]] inline bool MatchTree::Begin(Walk& walk, int r) {
  const uint8_t* key = &text_[r];
  const int root = N + 1 + key[0];
  son_[r][kLeft] = son_[r][kRight] = kNil;
  walk.r = r;
  // Lengths of THRESHOLD or less are never used, so 0 stands for no match.
  walk.best = 0;
  if (son_[root][kRight] == kNil) {  // the first string with this byte
    son_[root][kRight] = static_cast<uint16_t>(r);
    dad_[r] = static_cast<uint16_t>(root);
    return false;
  }
  walk.keyWord = LoadOrdered(key + 1);
  walk.p = son_[root][kRight];
  walk.word = LoadOrdered(&text_[walk.p + 1]);
  return true;
}

template <bool kRecordMatch>
[[gnu::always_inline]] inline bool MatchTree::Step(Walk& walk) {
  const int p = walk.p;
  // Both children and their first words are loaded before this node's
  // comparison is done, so the walk waits on one load per step, not two.
  // A NIL child reads the ring's slack, which is never used.
  uint32_t children;
  std::memcpy(&children, son_[p].data(), sizeof children);
  uint64_t next = ChildOf(children, kLeft);
  const uint64_t rightChild = ChildOf(children, kRight);
  uint64_t nextWord = LoadOrdered(&text_[next + 1]);
  const uint64_t rightWord = LoadOrdered(&text_[rightChild + 1]);
  // The walk goes right when above > below.
  uint64_t above = walk.keyWord, below = walk.word;
  int equal = 0;
  if (walk.word != walk.keyWord) [[likely]] {  // the first byte is equal by the choice of tree
    if constexpr (kRecordMatch) equal = 1 + std::countl_zero(walk.keyWord ^ walk.word) / 8;
  } else {
    const Comparison comparison = CompareKeys(&text_[walk.r], &text_[p]);
    equal = comparison.equal;
    above = comparison.less ? 0 : 1;
    below = 0;
  }
  if constexpr (kRecordMatch) {
    const uint32_t score = (static_cast<uint32_t>(equal) << 12) | ((p - walk.r) & (N - 1));
    walk.best = std::max(walk.best, score);
  }
  if (equal >= F) [[unlikely]] {
    walk.p = 4 * p + kFull;
    return false;
  }
  SelectRightWhenAbove(above, below, rightChild, rightWord, next, nextWord);
  if (next == kNil) [[unlikely]] {
    walk.p = 4 * p + (above > below ? kRight : kLeft);
    return false;
  }
  walk.p = static_cast<int>(next);
  walk.word = nextWord;
  return true;
}

[[gnu::always_inline]] inline void MatchTree::Finish(const Walk& walk) {
  const int r = walk.r, p = walk.p / 4, end = walk.p % 4;
  if (end != kFull) {
    son_[p][end] = static_cast<uint16_t>(r);
    dad_[r] = static_cast<uint16_t>(p);
    return;
  }
  // A full match: r takes p's place, so the tree keeps the newer position.
  dad_[r] = dad_[p];
  son_[r] = son_[p];
  dad_[son_[p][kLeft]] = static_cast<uint16_t>(r);
  dad_[son_[p][kRight]] = static_cast<uint16_t>(r);
  son_[dad_[p]][son_[dad_[p]][kRight] == p ? kRight : kLeft] = static_cast<uint16_t>(r);
  dad_[p] = kNil;
}

template <bool kRecordMatch>
void MatchTree::Insert(int r) {
  Walk walk{};
  if (Begin(walk, r)) {
    uint64_t steps = 1;
    while (Step<kRecordMatch>(walk)) ++steps;
    Finish(walk);
    if (steps_ != nullptr) [[unlikely]]
      (*steps_)[text_[r]] += steps;
  }
  SetMatch(walk.best);
}

template <bool kRecordFirst, bool kRecordSecond>
void MatchTree::InsertPair(int a, int b) {
  if (steps_ != nullptr) [[unlikely]] {  // counted one walk at a time
    Insert<true>(a);
    firstLength_ = matchLength_;
    firstPosition_ = matchPosition_;
    Insert<true>(b);
    return;
  }
  Walk first{}, second{};
  const bool firstWalks = Begin(first, a);
  const bool secondWalks = Begin(second, b);
  // The trees differ, so neither walk sees what the other changes. Which
  // walk goes on alone is told by where the loop is left, not by flags,
  // which the compiler would keep in memory.
  if (firstWalks && secondWalks) {
    for (;;) {
      if (!Step<kRecordFirst>(first)) {
        while (Step<kRecordSecond>(second)) {
        }
        break;
      }
      if (!Step<kRecordSecond>(second)) {
        while (Step<kRecordFirst>(first)) {
        }
        break;
      }
    }
  } else if (firstWalks) {
    while (Step<kRecordFirst>(first)) {
    }
  } else if (secondWalks) {
    while (Step<kRecordSecond>(second)) {
    }
  }
  if (firstWalks) Finish(first);
  if (secondWalks) Finish(second);
  Unpack(first.best, firstLength_, firstPosition_);
  SetMatch(second.best);
}

template void MatchTree::InsertPair<false, false>(int, int);
template void MatchTree::InsertPair<false, true>(int, int);
template void MatchTree::InsertPair<true, true>(int, int);
template void MatchTree::Insert<true>(int);
template void MatchTree::Insert<false>(int);

void MatchTree::DeleteNode(int p) {
  if (dad_[p] == kNil) return;
  int q;
  const int left = son_[p][kLeft], right = son_[p][kRight];
  if (left == kNil || right == kNil) {
    // One child or none: whichever is there takes p's place. Which one is
    // a coin toss, so it is chosen without a branch.
    q = left ^ right ^ kNil;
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
