// The adaptive Huffman tree: the initial state and the rebuild at MAX_FREQ
// (the per-symbol update is inline in the header).
#include "engine/lzhuf_tree.h"

#include <cstring>

using namespace lzhuf;

namespace {

// The initial state is the same for every member, so it is built once, by
// the compiler.
constexpr HuffmanTree BuildInitialTree() {
  HuffmanTree tree{};
  for (int i = 0; i < N_CHAR; i++) {
    tree.freq[i] = 1;
    tree.son[i] = static_cast<uint16_t>(i + T);
    tree.prnt[i + T] = static_cast<uint16_t>(i);
  }
  for (int i = 0, j = N_CHAR; j <= R; i += 2, j++) {
    tree.freq[j] = static_cast<uint16_t>(tree.freq[i] + tree.freq[i + 1]);
    tree.son[j] = static_cast<uint16_t>(i);
    tree.prnt[i] = tree.prnt[i + 1] = static_cast<uint16_t>(j);
  }
  tree.freq[T] = 0xFFFF;
  tree.prnt[R] = 0;
  return tree;
}

constexpr HuffmanTree kInitialTree = BuildInitialTree();

}  // namespace

void HuffmanTree::StartHuff() {
  std::memcpy(freq, kInitialTree.freq, sizeof freq);
  std::memcpy(prnt, kInitialTree.prnt, sizeof prnt);
  std::memcpy(son, kInitialTree.son, sizeof son);
}

void HuffmanTree::reconst() {
  // Gather the leaves, halving their counts (rounded up); in node order
  // they ascend, and halving keeps them so.
  uint16_t leafFreq[N_CHAR];
  uint16_t leafSon[N_CHAR];
  for (int i = 0, j = 0; i < T; i++) {
    if (son[i] >= T) {
      leafFreq[j] = static_cast<uint16_t>((freq[i] + 1) / 2);
      leafSon[j] = son[i];
      j++;
    }
  }
  // Parent p pairs nodes 2p and 2p+1, so parents come in ascending order
  // as well, and the rebuilt nodes are a merge of leaves and parents by
  // count. On equal counts the leaf, or the earlier parent, goes first:
  // where inserting each new parent behind every node of its count or less
  // would put it, without moving the nodes after it.
  int leaf = 0, parent = 0;
  for (int n = 0; n < T; n++) {
    const bool parentReady = parent < N_CHAR - 1 && 2 * parent + 1 < n;
    const uint16_t parentFreq = parentReady ? static_cast<uint16_t>(freq[2 * parent] + freq[2 * parent + 1]) : 0;
    if (leaf < N_CHAR && (!parentReady || leafFreq[leaf] <= parentFreq)) {
      freq[n] = leafFreq[leaf];
      son[n] = leafSon[leaf];
      leaf++;
    } else {
      freq[n] = parentFreq;
      son[n] = static_cast<uint16_t>(2 * parent);
      parent++;
    }
  }
  for (int i = 0; i < T; i++) {
    const int k = son[i];
    prnt[k] = static_cast<uint16_t>(i);
    if (k < T) prnt[k + 1] = static_cast<uint16_t>(i);
  }
}
