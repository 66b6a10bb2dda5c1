// In-memory input and output for driving the codecs in tests, with
// a read or write that fails on request and a count of the calls.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/byte_stream.h"

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string data) : data_(std::move(data)) {}
  host::DosError Read(uint8_t* buffer, size_t capacity, size_t& got) override {
    if (++reads == failingRead) return failure;
    got = std::min(capacity, data_.size() - pos_);
    std::copy_n(data_.data() + pos_, got, buffer);
    pos_ += got;
    return 0;
  }
  int reads = 0;
  int failingRead = 0;  // 1-based; 0 never
  host::DosError failure = 30;

 private:
  std::string data_;
  size_t pos_ = 0;
};

class StringSink : public ByteSink {
 public:
  host::DosError Write(const uint8_t* data, size_t count) override {
    if (++writes == failingWrite) return failure;
    bytes.append(reinterpret_cast<const char*>(data), count);
    return 0;
  }
  std::string bytes;
  int writes = 0;
  int failingWrite = 0;  // 1-based; 0 never
  host::DosError failure = 29;
};
