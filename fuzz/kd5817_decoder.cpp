// Fuzz target: the header scan, the block checks and the block test over
// arbitrary text. A first byte of 1 inserts almost a chunk of blanks at a
// chosen point so that headers land on the scan's chunk edges.
#include <cstddef>
#include <cstdint>
#include <string>

#include "encoder/block_decoder.h"
#include "encoder/header_scan.h"
#include "encoder/kd_run.h"
#include "encoder/text_source.h"

namespace {

class NoKeys : public kd::KeySource {
 public:
  int ReadKey() override { return kd::kEndOfInput; }
};

std::string TextFor(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  if (size < 4 || data[0] != 1) return text;
  std::string rest = text.substr(4);
  size_t split = ((size_t{data[1]} << 8) | data[2]) % (rest.size() + 1);
  size_t pad = kd::kScanChunk - 256 + size_t{data[3]} * 2;
  return rest.substr(0, split) + std::string(pad, ' ') + rest.substr(split);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = TextFor(data, size);
  kd::Console console(-1);
  NoKeys keys;
  kd::KdRun run(console, keys);
  run.options.mode = kd::Mode::Test;
  run.sourcePath = "\\FUZZ.XX";
  kd::MemoryTextSource source(text);
  try {
    kd::DecodeFile(run, source);
  } catch (const kd::StopRun&) {
  }
  return 0;
}
