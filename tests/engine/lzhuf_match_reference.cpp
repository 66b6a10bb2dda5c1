// The match tree against a plain, unoptimised rendering of the same tree
// rules (insertion, replacement, deletion): every match it reports must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "engine/lzhuf_match_tree.h"

namespace {

using lzhuf::F;
using lzhuf::N;
using lzhuf::THRESHOLD;

// Byte compare, three child arrays, branches everywhere: slow and obvious.
class ReferenceTree {
 public:
  ReferenceTree() {
    text.fill(0);
    std::fill_n(text.begin(), N - F, ' ');
    std::fill(rson.begin() + N + 1, rson.end(), kNil);
    dad.fill(kNil);
  }
  // The first F - 1 bytes are repeated past the ring's end, so comparing F bytes from any position
  // needs no wrapping: from N - 1 it reads up to N + F - 2, the last index of text.
  void Put(int s, uint8_t byte) {
    text[s] = byte;
    if (s < F - 1) text[s + N] = byte;
  }
  void InsertNode(int r) {
    // Roots have only a right side, and cmp = 1 sends the first step there; afterwards cmp holds
    // the sign of the last byte difference.
    int cmp = 1;
    int p = N + 1 + text[r];
    rson[r] = lson[r] = kNil;
    matchLength = 0;
    for (;;) {
      auto& child = cmp >= 0 ? rson : lson;
      if (child[p] == kNil) {
        child[p] = r;
        dad[r] = p;
        return;
      }
      p = child[p];
      int i = 1;
      for (; i < F; ++i)
        if ((cmp = text[r + i] - text[p + i]) != 0) break;
      if (i > THRESHOLD) {
        // Distance back around the ring, less one: for r = 5 and p = N - 3 the masked difference
        // is 8 and c is 7.
        const int c = ((r - p) & (N - 1)) - 1;
        if (i > matchLength) {
          matchPosition = c;
          // All F bytes are equal, so there is no side to go down; r takes over p's place below.
          if ((matchLength = i) >= F) break;
        }
        if (i == matchLength && c < matchPosition) matchPosition = c;
      }
    }
    dad[r] = dad[p];
    lson[r] = lson[p];
    rson[r] = rson[p];
    dad[lson[p]] = r;
    dad[rson[p]] = r;
    (rson[dad[p]] == p ? rson : lson)[dad[p]] = r;
    dad[p] = kNil;
  }
  void DeleteNode(int p) {
    if (dad[p] == kNil) return;
    int q;
    if (rson[p] == kNil) {
      q = lson[p];
    } else if (lson[p] == kNil) {
      q = rson[p];
    } else {
      // With two children, the largest node of the left subtree takes p's place, which keeps the
      // order. It has no right child, so its left child can fill the gap it leaves.
      q = lson[p];
      if (rson[q] != kNil) {
        while (rson[q] != kNil) q = rson[q];
        rson[dad[q]] = lson[q];
        dad[lson[q]] = dad[q];
        lson[q] = lson[p];
        dad[lson[p]] = q;
      }
      rson[q] = rson[p];
      dad[rson[p]] = q;
    }
    dad[q] = dad[p];
    (rson[dad[p]] == p ? rson : lson)[dad[p]] = q;
    dad[p] = kNil;
  }

  static constexpr int kNil = N;
  std::array<uint8_t, N + F - 1> text;
  // Entries past N are the roots; only their right children are used.
  std::array<int, N + 257> lson{}, rson{}, dad{};
  int matchLength = 0, matchPosition = 0;
};

// How the tree under test is driven through the parse.
enum class Drive {
  kInsertEach,         // every position inserted and its match recorded
  kLinkInsideMatches,  // positions inside a match linked, as the encoder does
  kTwoAtOnce,          // two steps at once where their trees allow it
};

// Drives both trees through the encoder's parse of `input` and counts the
// insertions whose reported match differs from the reference's. Linked
// positions are not compared: only the matches the parse reads are.
int CountMismatches(const std::string& input, Drive drive) {
  lzhuf::MatchTree tree;
  tree.Reset();
  ReferenceTree reference;
  int mismatches = 0;
  auto compare = [&](int length, int position) {
    const bool same = reference.matchLength > THRESHOLD
                          ? length == reference.matchLength && position == reference.matchPosition
                          : length <= THRESHOLD;
    if (!same) ++mismatches;
  };
  auto insert = [&](int r, bool matchRead = true) {
    reference.InsertNode(r);
    if (drive == Drive::kLinkInsideMatches && !matchRead) {
      tree.LinkNode(r);
      return;
    }
    tree.InsertNode(r);
    compare(tree.MatchLength(), tree.MatchPosition());
  };
  auto erase = [&](int s) {
    tree.DeleteNode(s);
    reference.DeleteNode(s);
  };
  size_t next = 0;
  int s = 0, r = N - F, len = 0;
  auto put = [&](int at) {
    tree.Put(at, static_cast<uint8_t>(input[next]));
    reference.Put(at, static_cast<uint8_t>(input[next++]));
  };
  for (; len < F && next < input.size(); ++len) put(r + len);
  for (int i = 1; i <= F; ++i) insert(r - i);
  insert(r);
  while (len > 0) {
    const int m = reference.matchLength > THRESHOLD ? std::min(reference.matchLength, len) : 1;
    for (int i = 0; i < m; ++i) {
      const int a = (r + 1) & (N - 1), b = (r + 2) & (N - 1), oldest = (s + 1) & (N - 1);
      // The conditions the encoder pairs steps under: the second step's
      // byte is read, and neither its insertion nor its deletion shares the
      // first insertion's tree.
      if (drive == Drive::kTwoAtOnce && i + 1 < m && next + 2 <= input.size() && tree.At(a) != tree.At(b) &&
          tree.At(oldest) != tree.At(a)) {
        tree.DeleteNode(s);
        tree.Put(s, static_cast<uint8_t>(input[next]));
        tree.DeleteNode(oldest);
        tree.Put(oldest, static_cast<uint8_t>(input[next + 1]));
        tree.InsertPair<true, true>(a, b);
        // The reference takes the steps one by one, in the window's order.
        reference.DeleteNode(s);
        reference.Put(s, static_cast<uint8_t>(input[next++]));
        reference.InsertNode(a);
        compare(tree.FirstLength(), tree.FirstPosition());
        reference.DeleteNode(oldest);
        reference.Put(oldest, static_cast<uint8_t>(input[next++]));
        reference.InsertNode(b);
        compare(tree.MatchLength(), tree.MatchPosition());
        s = (s + 2) & (N - 1);
        r = b;
        ++i;
        continue;
      }
      erase(s);
      const bool more = next < input.size();
      if (more) put(s);
      s = (s + 1) & (N - 1);
      r = (r + 1) & (N - 1);
      if (more || --len > 0) insert(r, i == m - 1);
    }
  }
  return mismatches;
}

TEST(LzhufMatchReference, SameMatchesAsThePlainTree) {
  std::mt19937 random(11);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* words[] = {"begin", "end;", "  ", "WriteLn(", "i := i + 1", "\r\n", "if", "then", "x", "    "};
  std::string prose, bytes, twoLetters, period;
  while (prose.size() < 200000) prose += words[pick(10)];
  for (int i = 0; i < 60000; ++i) bytes += static_cast<char>(pick(256));
  for (int i = 0; i < 60000; ++i) twoLetters += "ab"[pick(2)];
  const std::string unit = bytes.substr(0, 61);
  while (period.size() < 30000) period += unit;
  const struct {
    const char* name;
    std::string input;
  } cases[] = {
      {"source-like words", prose},
      {"random bytes", bytes},
      {"two letters", twoLetters},
      {"a 61-byte period", period},
      {"one byte repeated", std::string(30000, '\0')},
      {"spaces, as the ring starts", std::string(9000, ' ')},
      {"shorter than a match", "hello hello hello"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountMismatches(c.input, Drive::kInsertEach), 0) << c.name;
    EXPECT_EQ(CountMismatches(c.input, Drive::kLinkInsideMatches), 0) << c.name << ", linked inside matches";
    EXPECT_EQ(CountMismatches(c.input, Drive::kTwoAtOnce), 0) << c.name << ", two steps at once";
  }
}

}  // namespace
