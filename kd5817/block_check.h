// The checks between scanning and decoding: headers that disagree, a block
// total that does not fit the size, and missing or duplicate blocks.
#pragma once
#include "kd5817/header_scan.h"
#include "kd5817/kd_run.h"

namespace kd {

// Fatal for disagreeing headers; lists missing and duplicate blocks (which
// ends a decode with exit code 1, while a test goes on without them).
void CheckBlocks(KdRun& run, const ScanResult& scan);

// Source bytes held by `block` of the scanned encoding.
size_t BlockByteCount(const ScanResult& scan, int block);

}  // namespace kd
