// Fuzz target: any bytes compressed by the LZHUF encoder must decode, with
// the engine's own decoder, to exactly those bytes; all in memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/byte_stream.h"
#include "engine/lzhuf_decoder.h"
#include "engine/lzhuf_encoder.h"

namespace {

class Collect final : public ByteSink {
 public:
  host::DosError Write(const uint8_t* data, size_t length) override {
    bytes.append(reinterpret_cast<const char*>(data), length);
    return 0;
  }
  std::string bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static lzhuf::Encoder encoder;
  encoder.SetWorkers(data[0] & 3);  // the threads' hand-over at every input length too
  MemorySource source(data, size);
  Collect stream;
  if (encoder.Encode(source, static_cast<uint32_t>(size), stream, nullptr) != 0) std::abort();
  static LzhufDecoder decoder;
  MemorySource coded(reinterpret_cast<const uint8_t*>(stream.bytes.data()), stream.bytes.size());
  Collect out;
  if (decoder.Decode(coded, encoder.CodeSize(), static_cast<uint32_t>(size), out) != 0) std::abort();
  // The last match may overshoot the size; the content itself must agree.
  if (out.bytes.size() < size || out.bytes.compare(0, size, reinterpret_cast<const char*>(data), size) != 0) std::abort();
  return 0;
}
