// Modes E and ES: the block plan and header of an encoding, the output
// file(s), and the blocks written one by one.
#pragma once
#include <cstdint>
#include <string>

#include "kd5817/block_header.h"
#include "kd5817/kd_run.h"

namespace kd {

inline constexpr int64_t kLargestEncodableSize = 11455875;  // 255 blocks of 599 x 100 characters

struct EncodingPlan {
  HeaderFields fields;
  int64_t bytesPerBlock = 0;
  bool split = false;
};

// Checks the limits, fills the header and creates the first output file
// (asking before it replaces one). The source is open.
EncodingPlan PrepareEncoding(KdRun& run);

// Reads, encodes and writes every block.
void EncodeBlocks(KdRun& run, EncodingPlan& plan);

}  // namespace kd
