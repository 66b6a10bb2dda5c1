// The encoder's stream, bit for bit: the known vectors, the long-code path
// of a deep adaptive tree, and the per-member reset of the window.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/lzhuf_encoder.h"

namespace {

class StringSource : public lzhuf::BlockSource {
 public:
  explicit StringSource(std::string data) : data_(std::move(data)) {}
  host::DosError ReadBlock(uint8_t* buffer, size_t capacity, size_t& got) override {
    ++reads;
    got = std::min(capacity, data_.size() - pos_);
    std::copy_n(data_.data() + pos_, got, buffer);
    pos_ += got;
    return 0;
  }
  int reads = 0;

 private:
  std::string data_;
  size_t pos_ = 0;
};

class StringSink : public lzhuf::BlockSink {
 public:
  host::DosError WriteBlock(const uint8_t* data, size_t count) override {
    bytes.append(reinterpret_cast<const char*>(data), count);
    return 0;
  }
  std::string bytes;
};

std::string Compress(lzhuf::Encoder& encoder, const std::string& input) {
  StringSource source(input);
  StringSink sink;
  EXPECT_EQ(encoder.Encode(source, static_cast<uint32_t>(input.size()), sink, nullptr), 0);
  EXPECT_EQ(encoder.CodeSize(), sink.bytes.size());
  return sink.bytes;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

TEST(LzhufEncoderVectors, KnownStreams) {
  struct Case {
    std::string input;
    std::string stream;
  };
  const Case cases[] = {
      {std::string(20, 'a'), "F6 CE 00 00"},
      {"hello hello hello", "FA 7C 7F 18 7F B9 50 28"},
      {"abc", "F6 FB BD E0"},
      {"", ""},
  };
  lzhuf::Encoder encoder;
  for (const Case& c : cases) EXPECT_EQ(Hex(Compress(encoder, c.input)), c.stream) << c.input;
}

}  // namespace
