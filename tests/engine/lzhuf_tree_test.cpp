// The adaptive Huffman tree's invariants through updates and rebuilds, the
// decoder's table of its top levels, and the position code tables.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "engine/lzhuf_code_table.h"
#include "engine/lzhuf_decoder.h"
#include "engine/lzhuf_tree.h"

namespace {

using namespace lzhuf;

// Frequencies ascend in node order, every internal node holds the sum of
// its children, parents and children point at each other, each symbol's
// leaf leads to the root, and the root's children are the two nodes below
// it (the encoder ends its walk up on them).
void ExpectConsistent(const HuffmanTree& t) {
  ASSERT_EQ(t.freq[T], 0xFFFF);
  ASSERT_EQ(t.son[R], R - 2);
  for (int i = 0; i + 1 < T; i++) ASSERT_LE(t.freq[i], t.freq[i + 1]) << "node " << i;
  int leaves = 0;
  for (int i = 0; i < T; i++) {
    const int child = t.son[i];
    if (child >= T) {
      leaves++;
      ASSERT_EQ(t.prnt[child], i);
    } else {
      ASSERT_EQ(t.freq[i], t.freq[child] + t.freq[child + 1]) << "node " << i;
      ASSERT_EQ(t.prnt[child], i);
      ASSERT_EQ(t.prnt[child + 1], i);
    }
  }
  ASSERT_EQ(leaves, N_CHAR);
  for (int s = 0; s < N_CHAR; s++) {
    int node = t.prnt[s + T], depth = 0;
    while (node != R && depth < T) node = t.prnt[node], depth++;
    ASSERT_EQ(node, R) << "symbol " << s;
  }
}

TEST(HuffmanTree, InitialTree) {
  HuffmanTree t;
  t.StartHuff();
  ExpectConsistent(t);
  EXPECT_EQ(t.freq[R], N_CHAR);
  EXPECT_EQ(t.son[0], T);
  EXPECT_EQ(t.son[N_CHAR], 0);
  EXPECT_EQ(t.prnt[R], 0);
}

TEST(HuffmanTree, StaysConsistentThroughManyRebuilds) {
  HuffmanTree t;
  t.StartHuff();
  std::mt19937 random(1234);
  std::geometric_distribution<int> skewed(0.05);
  int rebuilds = 0;
  for (int i = 0; i < 200000; i++) {
    if (t.freq[R] == MAX_FREQ) rebuilds++;
    t.update(skewed(random) % N_CHAR);
    if (i % 20000 == 0) ExpectConsistent(t);
  }
  ExpectConsistent(t);
  EXPECT_GT(rebuilds, 5);
}

// The symbol's code read off the tree leaf to root, as a string of bits.
std::string CodeOf(const HuffmanTree& t, int symbol) {
  std::string bits;
  for (int node = t.prnt[symbol + T]; node != R; node = t.prnt[node]) bits.insert(bits.begin(), static_cast<char>('0' + (node & 1)));
  return bits;
}

TEST(HuffmanTree, CodeThenUpdateMatchesTheWalkAndTheUpdate) {
  // One symbol over and over first: its leaf climbs until it swaps right
  // below the root. Then even counts, which tie often, and skewed ones,
  // which swap across long distances; both rebuild.
  HuffmanTree fused, plain;
  fused.StartHuff();
  plain.StartHuff();
  std::mt19937 random(99);
  std::uniform_int_distribution<int> even(0, N_CHAR - 1);
  std::geometric_distribution<int> skewed(0.02);
  int rebuilds = 0;
  for (int i = 0; i < 120000; i++) {
    if (plain.freq[R] == MAX_FREQ) rebuilds++;
    const int symbol = i < 400 ? 5 : i < 60000 ? even(random) : skewed(random) % N_CHAR;
    const std::string expected = CodeOf(plain, symbol);
    int bits = 0;
    const uint64_t code = fused.CodeThenUpdate(symbol, bits);
    plain.update(symbol);
    std::string got;
    for (int b = 0; b < bits; b++) got += static_cast<char>('0' + ((code >> (63 - b)) & 1));
    ASSERT_EQ(got, expected) << "symbol " << i;
    ASSERT_EQ(std::memcmp(&fused, &plain, sizeof plain), 0) << "symbol " << i;
  }
  EXPECT_GT(rebuilds, 2);
}

// The update as first written: the node a count passes moves behind the
// last node of a smaller count, found one node at a time.
void UpdateByScan(HuffmanTree& t, int symbol) {
  if (t.freq[R] == MAX_FREQ) t.reconst();
  unsigned c = t.prnt[symbol + T];
  for (;;) {
    const uint16_t k = ++t.freq[c];
    if (k > t.freq[c + 1]) {
      unsigned l = c + 1;
      while (k > t.freq[l + 1]) l++;
      t.freq[c] = t.freq[l];
      t.freq[l] = k;
      const unsigned i = t.son[c], j = t.son[l];
      t.prnt[i] = static_cast<uint16_t>(l);
      if (i < static_cast<unsigned>(T)) t.prnt[i + 1] = static_cast<uint16_t>(l);
      t.son[l] = static_cast<uint16_t>(i);
      t.prnt[j] = static_cast<uint16_t>(c);
      if (j < static_cast<unsigned>(T)) t.prnt[j + 1] = static_cast<uint16_t>(c);
      t.son[c] = static_cast<uint16_t>(j);
      c = l;
    }
    if (c == static_cast<unsigned>(R)) return;
    c = t.prnt[c];
  }
}

bool SameTree(const HuffmanTree& a, const HuffmanTree& b) {
  return std::memcmp(a.freq, b.freq, sizeof a.freq) == 0 && std::memcmp(a.prnt, b.prnt, sizeof a.prnt) == 0 &&
         std::memcmp(a.son, b.son, sizeof a.son) == 0;
}

TEST(HuffmanTree, RememberedCountEndsNeverChangeTheTree) {
  // Short members one after another, as a collection's check decodes them:
  // each starts from the initial tree with the guesses the last one left,
  // and the last runs through rebuilds, which leave them stale too.
  HuffmanTree fast, scan;
  std::mt19937 random(3);
  std::geometric_distribution<int> skewed(0.04);
  std::uniform_int_distribution<int> even(0, N_CHAR - 1);
  const int lengths[] = {1, 40, 700, 3000, 9000, 150000};
  for (const int length : lengths) {
    fast.StartHuff();
    scan.StartHuff();
    for (int i = 0; i < length; i++) {
      const int symbol = i % 5 == 0 ? even(random) : skewed(random) % N_CHAR;
      fast.update(symbol);
      UpdateByScan(scan, symbol);
      ASSERT_TRUE(SameTree(fast, scan)) << "member of " << length << ", symbol " << i;
    }
  }
}

// Every entry of the top-level table against a walk of the tree.
void ExpectTableAgrees(TopCodeTable& table, const HuffmanTree& t) {
  constexpr int kBits = TopCodeTable::kBits;
  for (unsigned prefix = 0; prefix < (1u << kBits); prefix++) {
    const TopCodeTable::Entry& entry = table.Lookup(t, static_cast<uint64_t>(prefix) << (64 - kBits));
    unsigned next = t.son[R];
    int length = 0;
    do {
      const unsigned node = next + ((prefix >> (kBits - 1 - length)) & 1);
      ASSERT_EQ(entry.path[length], node) << "prefix " << prefix << " bit " << length;
      next = t.son[node];
      length++;
    } while (next < static_cast<unsigned>(T) && length < kBits);
    ASSERT_EQ(entry.length, length) << "prefix " << prefix;
    ASSERT_EQ(entry.next, next) << "prefix " << prefix;
  }
}

TEST(TopCodeTable, FollowsTheTreeThroughSwapsAndRebuilds) {
  // Updated as the decoder updates it: every swap reported, a rebuild
  // making the table stale. Skewed counts swap near the root too.
  HuffmanTree t;
  t.StartHuff();
  TopCodeTable table;
  ExpectTableAgrees(table, t);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> even(0, N_CHAR - 1);
  std::geometric_distribution<int> skewed(0.03);
  int rebuilds = 0;
  for (int i = 0; i < 150000; i++) {
    if (t.freq[R] == MAX_FREQ) {
      t.reconst();
      table.MarkStale();
      rebuilds++;
    }
    const int symbol = i < 500 ? 7 : i % 3 == 0 ? even(random) : skewed(random) % N_CHAR;
    t.CountUpFrom(t.prnt[symbol + T], [&](unsigned c, unsigned l) { table.Swapped(t, c, l); });
    ExpectTableAgrees(table, t);
    if (HasFatalFailure()) FAIL() << "after symbol " << i;
  }
  EXPECT_GT(rebuilds, 2);
}

TEST(PositionTables, CanonicalCodes) {
  const PositionTables& tables = DecodeTables();
  struct Case {
    int prefix, u, length;
  } cases[] = {{0x00, 0, 3}, {0x1F, 0, 3}, {0x20, 1, 4}, {0x50, 4, 5}, {0x58, 5, 5},
               {0x60, 6, 5}, {0xFE, 62, 8}, {0xFF, 63, 8}};
  for (const Case& c : cases) {
    EXPECT_EQ(tables.d_code[c.prefix], c.u) << c.prefix;
    EXPECT_EQ(tables.d_len[c.prefix], c.length) << c.prefix;
  }
  int lengthOfU[64] = {};
  for (int b = 0; b < 256; b++) lengthOfU[tables.d_code[b]] = tables.d_len[b];
  const int expected[] = {3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5};
  for (int u = 0; u < 12; u++) EXPECT_EQ(lengthOfU[u], expected[u]) << u;
  for (int u = 12; u < 64; u++) EXPECT_EQ(lengthOfU[u], u < 24 ? 6 : u < 48 ? 7 : 8) << u;
}

}  // namespace
