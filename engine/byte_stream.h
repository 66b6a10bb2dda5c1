// The byte streams the codecs work on: a source they read and a sink they
// write, over an open file or over bytes in memory.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "host/dos_error.h"
#include "host/dos_file.h"

// Where a codec reads: up to `capacity` bytes, fewer only at the end.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual host::DosError Read(uint8_t* buffer, size_t capacity, size_t& got) = 0;
};

// Where a codec writes: all `length` bytes, or the error that stopped them.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual host::DosError Write(const uint8_t* data, size_t length) = 0;
};

// An open file from its current position.
class FileSource final : public ByteSource {
 public:
  explicit FileSource(host::DosFile& file) : file_(file) {}
  host::DosError Read(uint8_t* buffer, size_t capacity, size_t& got) override {
    return file_.Read(buffer, capacity, got);
  }

 private:
  host::DosFile& file_;
};

class FileSink final : public ByteSink {
 public:
  explicit FileSink(host::DosFile& file) : file_(file) {}
  host::DosError Write(const uint8_t* data, size_t length) override { return file_.Write(data, length); }

 private:
  host::DosFile& file_;
};

// Bytes in memory, read once from their start.
class MemorySource final : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  host::DosError Read(uint8_t* buffer, size_t capacity, size_t& got) override {
    got = std::min(capacity, size_ - position_);
    std::copy_n(data_ + position_, got, buffer);
    position_ += got;
    return 0;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};
