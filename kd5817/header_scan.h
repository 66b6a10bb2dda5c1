// Finding the blocks of an encoding anywhere in a text: the identifier in
// use, then every header, chunk by chunk, into per-block tables.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kd5817/block_header.h"
#include "kd5817/kd_run.h"
#include "kd5817/text_source.h"

namespace kd {

inline constexpr size_t kScanChunk = 61440;
inline constexpr int32_t kNoCrc = -1;  // a CRC field that is not a number matches nothing

struct BlockTable {
  std::array<int, kMaxBlocks + 1> occurrences{};
  std::array<int32_t, kMaxBlocks + 1> crc{};
  std::array<int64_t, kMaxBlocks + 1> position{};  // 1-based offset of the first header seen, 0 none
};

struct ScanResult {
  std::string identifier;
  BlockTable blocks;
  int headers = 0;  // ordinal of the last header read
  // Reference values, from the first header.
  int64_t size = 0;
  std::string dateText;
  int cols = 0, rows = 0;
  std::string nameField;
  int blockTotal = 0;
  // First block number whose header differs from the first one, 0 none.
  int sizeMismatch = 0, dateMismatch = 0, geometryMismatch = 0, nameMismatch = 0;
  // Read plan.
  size_t blockBytes = 0;     // source bytes in a full block
  size_t readLength = 0;     // text bytes read for one block from its header on
};

// The part of the encoded text the scan looks at: a view into the whole
// text when that is in memory, else read into `buffer`.
struct ScanChunk {
  std::vector<uint8_t> buffer;
  size_t capacity = 0;
  const uint8_t* data = nullptr;
  size_t got = 0;  // bytes at `data`
};

// Reads the first chunk and finds the identifier in use.
std::string ScanForIdentifier(KdRun& run, TextSource& text, ScanChunk& chunk);

// Reads every complete header once; `chunk` holds the first chunk and is released.
ScanResult ScanHeaders(KdRun& run, TextSource& text, const std::string& identifier, ScanChunk& chunk);

}  // namespace kd
