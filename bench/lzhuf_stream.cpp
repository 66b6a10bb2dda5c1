// Writes the raw LZHUF stream of each input file next to it under an output
// directory, so stream_check.sh can compare encoder builds byte for byte.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/lzhuf_encoder.h"

namespace {

// Encodes each input with one shared encoder into a file of the same base name under the output
// directory. EncodeFile opens both files and joins them to the encoder through two small stdio
// adapters, which report stream failures as nonzero codes. The first file that fails ends the
// program with exit code 1.
class StdioSource : public ByteSource {
 public:
  explicit StdioSource(std::FILE* file) : file_(file) {}
  host::DosError Read(uint8_t* buffer, size_t capacity, size_t& got) override {
    // End of file gives a count of 0 and code 0; a short count is an error only when ferror says
    // so.
    got = std::fread(buffer, 1, capacity, file_);
    return std::ferror(file_) ? 30 : 0;
  }

 private:
  // Borrowed: EncodeFile opens and closes it.
  std::FILE* file_;
};

class StdioSink : public ByteSink {
 public:
  explicit StdioSink(std::FILE* file) : file_(file) {}
  host::DosError Write(const uint8_t* data, size_t count) override {
    return std::fwrite(data, 1, count, file_) == count ? 0 : 101;
  }

 private:
  std::FILE* file_;
};

bool EncodeFile(lzhuf::Encoder& encoder, const std::string& in, const std::string& out) {
  std::FILE* input = std::fopen(in.c_str(), "rb");
  if (!input) return false;
  std::fseek(input, 0, SEEK_END);
  const long size = std::ftell(input);
  std::fseek(input, 0, SEEK_SET);
  std::FILE* output = std::fopen(out.c_str(), "wb");
  bool ok = output != nullptr;
  if (ok) {
    StdioSource source(input);
    StdioSink sink(output);
    ok = encoder.Encode(source, static_cast<uint32_t>(size), sink, nullptr) == 0;
    // fclose stands first so the output is closed even after a failed encode, and a failed final
    // flush also makes the result false.
    ok = std::fclose(output) == 0 && ok;
  }
  std::fclose(input);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_lzhuf_stream OUTDIR FILE...\n");
    return 2;
  }
  lzhuf::Encoder encoder;  // one encoder for all files: each stream must start afresh
  for (int i = 2; i < argc; ++i) {
    std::string in = argv[i];
    const size_t slash = in.find_last_of('/');
    // With OUTDIR "out", "a/b/X.PAS" becomes "out/X.PAS".
    const std::string out = std::string(argv[1]) + "/" + (slash == std::string::npos ? in : in.substr(slash + 1));
    if (!EncodeFile(encoder, in, out)) {
      std::fprintf(stderr, "%s: cannot encode\n", argv[i]);
      return 1;
    }
  }
  return 0;
}
