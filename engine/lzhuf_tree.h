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
  uint16_t freq[lzhuf::T + 1];             // freq[T] is a 0xFFFF sentinel
  uint16_t prnt[lzhuf::T + lzhuf::N_CHAR];  // prnt[T + symbol] is the symbol's leaf
  uint16_t son[lzhuf::T];                   // first child, or T + symbol for a leaf

  // The initial tree that every member starts from.
  void StartHuff();
  // Counts one more `symbol`, keeping the tree ordered by frequency; inline
  // because the decoder and encoder call it once per symbol.
  void update(int symbol);
  // Rebuilds the tree with halved frequencies when the root reaches MAX_FREQ.
  void reconst();
};

inline void HuffmanTree::update(int symbol) {
  if (freq[lzhuf::R] == lzhuf::MAX_FREQ) reconst();
  // Unsigned, so that node numbers index without widening on the way up.
  unsigned c = prnt[symbol + lzhuf::T];
  for (;;) {
    const uint16_t k = ++freq[c];
    // Out of order: swap c with the last node of a smaller frequency. Few
    // levels need it.
    if (k > freq[c + 1]) [[unlikely]] {
      unsigned l = c + 1;
      while (k > freq[++l]) {
      }
      l--;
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

      c = l;
    }
    // Ends once the root is counted; testing the node itself, not its
    // parent (0 for the root), lets the end be known before that read.
    if (c == lzhuf::R) return;
    c = prnt[c];
  }
}
