// Positioned reads of the encoded text: from the open file in a run, or
// from memory where the decoder is driven without a file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/dos_error.h"
#include "host/dos_file.h"
#include "host/large_buffer.h"

namespace kd {

class TextSource {
 public:
  virtual ~TextSource() = default;
  virtual int64_t Size() const = 0;
  // Reads up to `count` bytes at `offset`; fewer only at the end.
  virtual host::DosError ReadAt(int64_t offset, uint8_t* buffer, size_t count, size_t& got) = 0;
  // Takes the whole text into memory where it is to be kept there; a read
  // error is returned, and memory that cannot be had leaves it to ReadAt.
  virtual host::DosError Load() { return status::kOk; }
  // The whole text when it is in memory (what ReadAt would give from offset
  // 0 on); empty when it must be read.
  virtual std::string_view Whole() const { return {}; }
};

class FileTextSource : public TextSource {
 public:
  // A text of any encoding's size is read once, whole; a larger one, or one
  // that memory or a failed read keep out, is read where it is needed.
  static constexpr int64_t kWholeTextLimit = 32 << 20;

  FileTextSource(host::DosFile& file, int64_t size) : file_(file), size_(size) {}
  int64_t Size() const override { return size_; }
  host::DosError ReadAt(int64_t offset, uint8_t* buffer, size_t count, size_t& got) override;
  host::DosError Load() override;
  std::string_view Whole() const override { return {reinterpret_cast<const char*>(whole_.Data()), wholeLength_}; }

 private:
  host::DosFile& file_;
  int64_t size_;
  host::LargeBuffer whole_;
  size_t wholeLength_ = 0;
};

// `whole` false makes the decoder read it piece by piece, as it reads a
// file too large to be kept.
class MemoryTextSource : public TextSource {
 public:
  explicit MemoryTextSource(std::string_view text, bool whole = true) : text_(text), whole_(whole) {}
  int64_t Size() const override { return static_cast<int64_t>(text_.size()); }
  host::DosError ReadAt(int64_t offset, uint8_t* buffer, size_t count, size_t& got) override;
  std::string_view Whole() const override { return whole_ ? text_ : std::string_view(); }

 private:
  std::string_view text_;
  bool whole_;
};

}  // namespace kd
