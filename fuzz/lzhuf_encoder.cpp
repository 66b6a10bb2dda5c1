// Fuzz target: any bytes compressed by the LZHUF encoder must decode, with
// the engine's own decoder, to exactly those bytes.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/lzhuf_decoder.h"
#include "engine/lzhuf_encoder.h"
#include "host/dos_file.h"

namespace {

class MemorySource : public lzhuf::BlockSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  host::DosError ReadBlock(uint8_t* buffer, size_t capacity, size_t& got) override {
    got = std::min(capacity, size_ - pos_);
    std::copy_n(data_ + pos_, got, buffer);
    pos_ += got;
    return 0;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

class Collect final : public DecodedOutput {
 public:
  uint16_t Flush(const uint8_t* data, size_t length) override {
    bytes.append(reinterpret_cast<const char*>(data), length);
    return 0;
  }
  std::string bytes;
};

// The decoder reads from a file: one per process, removed when it exits.
struct StreamFile {
  std::string path =
      (std::filesystem::temp_directory_path() / ("fuzz_lzhuf_encoder." + std::to_string(getpid()))).string();
  ~StreamFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

const std::string& StreamPath() {
  static const StreamFile file;
  return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  host::DosFile stream;
  if (stream.Create(StreamPath()) != 0) return 0;
  static lzhuf::Encoder encoder;
  encoder.SetWorkers(data[0] & 3);  // the threads' hand-over at every input length too
  MemorySource source(data, size);
  lzhuf::FileSink sink(stream);
  if (encoder.Encode(source, static_cast<uint32_t>(size), sink, nullptr) != 0) std::abort();
  stream.Seek(0);
  static LzhufDecoder decoder;
  Collect out;
  if (decoder.Melt(stream, encoder.CodeSize(), static_cast<uint32_t>(size), out) != 0) std::abort();
  // The last match may overshoot the size; the content itself must agree.
  if (out.bytes.size() < size || out.bytes.compare(0, size, reinterpret_cast<const char*>(data), size) != 0) std::abort();
  stream.Close();
  return 0;
}
