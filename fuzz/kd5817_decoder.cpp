// Fuzz target: the header scan, the block checks and the block test over
// arbitrary text. A first byte of 1 inserts almost a chunk of blanks at a
// chosen point so that headers land on the scan's chunk edges; a first byte
// of 2 decodes the rest (mode D) inside a scratch directory and stops if
// anything but one plain file appears there, or anything beside it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "kd5817/block_decoder.h"
#include "kd5817/cleanup.h"
#include "kd5817/header_scan.h"
#include "kd5817/kd_run.h"
#include "kd5817/text_source.h"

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

// The directory decodes write into ("inner") and the one holding it, which
// must never hold anything else.
struct Scratch {
  std::filesystem::path outer, inner, home;
  Scratch() {
    outer = std::filesystem::temp_directory_path() / ("fuzz_kd5817_" + std::to_string(getpid()));
    inner = outer / "inner";
    std::filesystem::create_directories(inner);
    home = std::filesystem::current_path();
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(outer, ignored);
  }
  // Checks what a decode left and empties the directory again.
  void CheckAndEmpty() {
    int innerEntries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(inner)) {
      if (!entry.is_regular_file() || ++innerEntries > 1) std::abort();
      std::filesystem::remove(entry.path());
    }
    int outerEntries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(outer))
      if (++outerEntries > 1) std::abort();
  }
};

void Run(kd::Mode mode, const std::string& text) {
  kd::RunText console(-1);
  NoKeys keys;
  kd::KdRun run(console, keys);
  run.options.mode = mode;
  run.sourcePath = "\\FUZZ.XX";
  run.baseName = "FUZZ";
  run.extension = ".XX";
  kd::MemoryTextSource source(text);
  try {
    kd::DecodeFile(run, source);
  } catch (const kd::StopRun&) {
  }
  kd::Cleanup(run);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 1 && data[0] == 2) {
    static Scratch scratch;
    std::filesystem::current_path(scratch.inner);
    Run(kd::Mode::Decode, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::filesystem::current_path(scratch.home);
    scratch.CheckAndEmpty();
    return 0;
  }
  Run(kd::Mode::Test, TextFor(data, size));
  return 0;
}
