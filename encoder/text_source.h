// Positioned reads of the encoded text: from the open file in a run, or
// from memory where the decoder is driven without a file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/dos_error.h"
#include "host/dos_file.h"

namespace kd {

class TextSource {
 public:
  virtual ~TextSource() = default;
  virtual int64_t Size() const = 0;
  // Reads up to `count` bytes at `offset`; fewer only at the end.
  virtual host::DosError ReadAt(int64_t offset, uint8_t* buffer, size_t count, size_t& got) = 0;
};

class FileTextSource : public TextSource {
 public:
  FileTextSource(host::DosFile& file, int64_t size) : file_(file), size_(size) {}
  int64_t Size() const override { return size_; }
  host::DosError ReadAt(int64_t offset, uint8_t* buffer, size_t count, size_t& got) override;

 private:
  host::DosFile& file_;
  int64_t size_;
};

class MemoryTextSource : public TextSource {
 public:
  explicit MemoryTextSource(std::string_view text) : text_(text) {}
  int64_t Size() const override { return static_cast<int64_t>(text_.size()); }
  host::DosError ReadAt(int64_t offset, uint8_t* buffer, size_t count, size_t& got) override;

 private:
  std::string_view text_;
};

}  // namespace kd
