// The decoder's lookup table of the adaptive tree's top levels: the next
// kBits bits of the stream give the nodes they walk through at once.
#pragma once
#include <array>
#include <cstdint>

#include "engine/lzhuf_tree.h"

class TopCodeTable {
 public:
  static constexpr int kBits = 6;

  struct Entry {
    uint16_t next;         // son[] of the last node walked: a leaf's T + symbol, or a first child
    uint8_t length;        // bits walked, 1..kBits
    uint16_t path[kBits];  // the nodes walked, the root's child first
  };

  // Built again in full at the next lookup: for a new member, and after the
  // tree's rebuild, which renumbers every node.
  void MarkStale() { stale_ = true; }
  const Entry& Lookup(const HuffmanTree& tree, uint64_t leftAlignedBits) {
    if (stale_) [[unlikely]] Rebuild(tree);
    return entries_[leftAlignedBits >> (64 - kBits)];
  }
  // The tree has just exchanged the subtrees of nodes c and l: the entries
  // under either of them, if it lies in the top levels, are filled again.
  // Swaps are frequent, most of them deep in the tree.
  void Swapped(const HuffmanTree& tree, unsigned c, unsigned l) {
    if ((depth_[c] | depth_[l]) != 0) [[unlikely]] Refill(tree, c, l);
  }

 private:
  void Rebuild(const HuffmanTree& tree);
  void Refill(const HuffmanTree& tree, unsigned c, unsigned l);
  // Forgets the top-level places of the nodes below a node at `depth` whose
  // first child is `first`.
  void Uncover(const HuffmanTree& tree, unsigned first, int depth);
  // Fills the entries under the node at the end of `path` (`depth` long,
  // code `prefix`) whose first child is `first`, and records where each
  // node below it stands.
  void Fill(const HuffmanTree& tree, unsigned first, int depth, unsigned prefix, uint16_t* path);
  void FillNode(const HuffmanTree& tree, unsigned node, int depth, unsigned code, uint16_t* path);

  bool stale_ = true;
  // For each node in the top levels its depth (1..kBits) and code; depth 0
  // for every other node.
  std::array<uint8_t, lzhuf::T> depth_{};
  std::array<uint8_t, lzhuf::T> code_{};
  std::array<Entry, 1u << kBits> entries_{};
};
