// The adaptive Huffman tree of the LZHUF stream, shared by the decoder and
// the encoder, with the stream's fixed parameters.
#pragma once
#include <cstdint>

namespace lzhuf {
constexpr int N = 4096;                       // ring buffer size; positions are 12-bit
constexpr int F = 60;                         // longest match
constexpr int THRESHOLD = 2;                  // matches this short are never coded
constexpr int N_CHAR = 256 - THRESHOLD + F;   // 256 literals, then lengths 3..60
constexpr int T = N_CHAR * 2 - 1;             // tree nodes
constexpr int R = T - 1;                      // root node
constexpr uint16_t MAX_FREQ = 0x8000;         // root frequency that forces a rebuild
}  // namespace lzhuf

struct HuffmanTree {
 public:
  uint16_t freq[lzhuf::T + 1];             // freq[T] is a 0xFFFF sentinel
  uint16_t prnt[lzhuf::T + lzhuf::N_CHAR];  // prnt[T + symbol] is the symbol's leaf
  uint16_t son[lzhuf::T];                   // first child, or T + symbol for a leaf
  // A guess, checked before use, at the last node of each small count:
  // where a node whose count passes it moves to. Small counts are where the
  // runs of equal counts are long (a short member's whole stream); StartHuff
  // and reconst leave it as it is, since a wrong guess costs only the search.
  static constexpr unsigned kRemembered = 64;
  uint16_t lastOfCount[kRemembered] = {};

  // The initial tree that every member starts from.
  void StartHuff();
  // Counts one more `symbol`, keeping the tree ordered by frequency; inline
  // because the decoder and encoder call it once per symbol.
  void update(int symbol);
  // The encoder's step: the code of `symbol` in the tree as it stands,
  // left-aligned in 64 bits with its length in `bits`, and then update().
  // Up to the first swap the walk up for the code also does the counting.
  uint64_t CodeThenUpdate(int symbol, int& bits);
  // Rebuilds the tree with halved frequencies when the root reaches MAX_FREQ.
  void reconst();

  // Moves the subtree at `c`, whose count has just become `k`, behind the
  // last node of a smaller count, and returns the node it now is.
  unsigned SwapForward(unsigned c, uint16_t k);
  // That node: the last whose count is below `k`.
  unsigned LastBelow(unsigned c, uint16_t k) const;
  // Counts one more from node `c` up to the root; `swapped(c, l)` hears of
  // every exchange of two nodes' subtrees on the way.
  template <typename Swapped>
  void CountUpFrom(unsigned c, Swapped swapped);
  void CountUpFrom(unsigned c) {
    CountUpFrom(c, [](unsigned, unsigned) {});
  }

 private:
  // Adds the bits of node `c` and of its ancestors below the root, the bit
  // nearest the root ending up highest in `code`.
  void AddPathBits(unsigned c, uint64_t& code, int& bits) const;
};

inline void HuffmanTree::AddPathBits(unsigned c, uint64_t& code, int& bits) const {
  for (;;) {
    // Shifted in, not branched on: a code's bits are as likely 0 as 1.
    code = (code >> 1) | (static_cast<uint64_t>(c & 1) << 63);
    ++bits;
    // The root's children are always nodes, so the path's end
    // is known before the next parent is read.
    if (c >= lzhuf::R - 2) return;
    c = prnt[c];
  }
}

inline unsigned HuffmanTree::LastBelow(unsigned c, uint16_t k) const {
  // Nodes c + 1 to the answer hold k - 1, so the remembered last node of
  // that count is the answer when it still holds k - 1 and its next does not.
  if (k - 1u < kRemembered) {
    const unsigned remembered = lastOfCount[k - 1];
    if (remembered > c && freq[remembered] == k - 1 && freq[remembered + 1] >= k) return remembered;
  }
  // The counts rise with the node number (the sentinel at T ends them), so
  // the last node below k is found by doubling steps, then halving ones:
  // early in a stream, when most counts are still equal, a walk node by
  // node would pass hundreds of them.
  unsigned below = c + 1, step = 1;  // freq[below] < k
  while (below + step < lzhuf::T && freq[below + step] < k) {
    below += step;
    step *= 2;
  }
  for (step /= 2; step > 0; step /= 2)
    if (below + step < lzhuf::T && freq[below + step] < k) below += step;
  return below;
}

inline unsigned HuffmanTree::SwapForward(unsigned c, uint16_t k) {
  const unsigned l = LastBelow(c, k);
  // Nodes c to l - 1 keep the count k - 1.
  if (k - 1u < kRemembered) lastOfCount[k - 1] = static_cast<uint16_t>(l - 1);
  freq[c] = freq[l];
  freq[l] = k;

  const unsigned i = son[c];
  prnt[i] = static_cast<uint16_t>(l);
  if (i < lzhuf::T) prnt[i + 1] = static_cast<uint16_t>(l);

  const unsigned j = son[l];
  son[l] = static_cast<uint16_t>(i);
  prnt[j] = static_cast<uint16_t>(c);
  if (j < lzhuf::T) prnt[j + 1] = static_cast<uint16_t>(c);
  son[c] = static_cast<uint16_t>(j);
  return l;
}

template <typename Swapped>
inline void HuffmanTree::CountUpFrom(unsigned c, Swapped swapped) {
  // Unsigned, so that node numbers index without widening on the way up.
  for (;;) {
    const uint16_t k = ++freq[c];
    // Out of order: swap c with the last node of a smaller frequency. Few
    // levels need it.
    if (k > freq[c + 1]) [[unlikely]] {
      const unsigned l = SwapForward(c, k);
      swapped(c, l);
      c = l;
    }
    // Ends once the root is counted; testing the node itself, not its
    // parent (0 for the root), lets the end be known before that read.
    if (c == lzhuf::R) return;
    c = prnt[c];
  }
}

inline void HuffmanTree::update(int symbol) {
  if (freq[lzhuf::R] == lzhuf::MAX_FREQ) reconst();
  CountUpFrom(prnt[symbol + lzhuf::T]);
}

inline uint64_t HuffmanTree::CodeThenUpdate(int symbol, int& bits) {
  uint64_t code = 0;
  bits = 0;
  unsigned c = prnt[symbol + lzhuf::T];
  if (freq[lzhuf::R] == lzhuf::MAX_FREQ) {  // the rebuild renumbers the nodes
    AddPathBits(c, code, bits);
    update(symbol);
    return code;
  }
  for (;;) {
    code = (code >> 1) | (static_cast<uint64_t>(c & 1) << 63);
    ++bits;
    const uint16_t k = ++freq[c];
    if (k > freq[c + 1]) [[unlikely]] {
      // The counting goes on along another path, whose swaps may move the
      // nodes above; the rest of the code is read first.
      if (c < lzhuf::R - 2) AddPathBits(prnt[c], code, bits);
      CountUpFrom(prnt[SwapForward(c, k)]);
      return code;
    }
    if (c >= lzhuf::R - 2) break;
    c = prnt[c];
  }
  ++freq[lzhuf::R];
  return code;
}
