// Building the top-level code table: a walk over the tree's top levels, each
// leaf or node at the table's depth filling the entries of its code; after a
// swap only the entries under the two nodes exchanged.
#include "engine/lzhuf_code_table.h"

#include <algorithm>
#include <cstring>

using namespace lzhuf;

static_assert(TopCodeTable::kBits <= 8, "a node's code is kept in a byte");

void TopCodeTable::Rebuild(const HuffmanTree& tree) {
  depth_.fill(0);
  uint16_t path[kBits] = {};
  Fill(tree, tree.son[R], 0, 0, path);
  stale_ = false;
}

void TopCodeTable::Refill(const HuffmanTree& tree, unsigned c, unsigned l) {
  if (stale_) return;
  // The two subtrees changed places, but not the two nodes: each keeps its
  // depth and code, and what hangs below it now is the other's.
  const int cDepth = depth_[c], lDepth = depth_[l];
  if (cDepth != 0) Uncover(tree, tree.son[l], cDepth);
  if (lDepth != 0) Uncover(tree, tree.son[c], lDepth);
  for (const unsigned node : {c, l}) {
    const int depth = depth_[node];
    if (depth == 0) continue;
    // The nodes above are those of any entry under the node.
    uint16_t path[kBits];
    std::memcpy(path, entries_[static_cast<unsigned>(code_[node]) << (kBits - depth)].path, sizeof path);
    FillNode(tree, node, depth, code_[node], path);
  }
}

void TopCodeTable::Uncover(const HuffmanTree& tree, unsigned first, int depth) {
  if (first >= static_cast<unsigned>(T) || depth >= kBits) return;
  for (unsigned node = first; node < first + 2; ++node) {
    depth_[node] = 0;
    Uncover(tree, tree.son[node], depth + 1);
  }
}

void TopCodeTable::Fill(const HuffmanTree& tree, unsigned first, int depth, unsigned prefix, uint16_t* path) {
  for (unsigned bit = 0; bit < 2; ++bit) {
    const unsigned node = first + bit;
    const int length = depth + 1;
    const unsigned code = prefix << 1 | bit;
    depth_[node] = static_cast<uint8_t>(length);
    code_[node] = static_cast<uint8_t>(code);
    path[depth] = static_cast<uint16_t>(node);
    FillNode(tree, node, length, code, path);
  }
}

void TopCodeTable::FillNode(const HuffmanTree& tree, unsigned node, int depth, unsigned code, uint16_t* path) {
  const unsigned next = tree.son[node];
  if (next < static_cast<unsigned>(T) && depth < kBits) {
    Fill(tree, next, depth, code, path);
    return;
  }
  Entry entry{};
  entry.next = static_cast<uint16_t>(next);
  entry.length = static_cast<uint8_t>(depth);
  std::memcpy(entry.path, path, sizeof entry.path);
  const unsigned span = 1u << (kBits - depth);
  std::fill_n(entries_.begin() + code * span, span, entry);
}
