// The adaptive Huffman tree: the initial state and the rebuild at MAX_FREQ
// (the per-symbol update is inline in the header).
#include "engine/lzhuf_tree.h"

#include <algorithm>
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

void HuffmanTree::StartHuff() { std::memcpy(this, &kInitialTree, sizeof(HuffmanTree)); }

void HuffmanTree::reconst() {
  // Gather the leaves at the front, halving their counts (rounded up).
  int j = 0;
  for (int i = 0; i < T; i++) {
    if (son[i] >= T) {
      freq[j] = static_cast<uint16_t>((freq[i] + 1) / 2);
      son[j] = son[i];
      j++;
    }
  }
  // Pair nodes into parents, keeping frequencies in ascending order.
  for (int i = 0, j2 = N_CHAR; j2 < T; i += 2, j2++) {
    const uint16_t f = static_cast<uint16_t>(freq[i] + freq[i + 1]);
    int k = j2 - 1;
    while (f < freq[k]) k--;
    k++;
    const int moved = j2 - k;
    std::memmove(&freq[k + 1], &freq[k], moved * sizeof(freq[0]));
    std::memmove(&son[k + 1], &son[k], moved * sizeof(son[0]));
    freq[k] = f;
    son[k] = static_cast<uint16_t>(i);
  }
  for (int i = 0; i < T; i++) {
    const int k = son[i];
    prnt[k] = static_cast<uint16_t>(i);
    if (k < T) prnt[k + 1] = static_cast<uint16_t>(i);
  }
}
