// The two text sources: the open encoded file, read whole at the start
// when it is not too large, and a text in memory for the decoder's tests
// and fuzzing.
#include "kd5817/text_source.h"

#include <cstring>

namespace kd {

host::DosError FileTextSource::Load() {
  if (size_ <= 0 || size_ > kWholeTextLimit || !whole_.Allocate(static_cast<size_t>(size_))) return status::kOk;
  size_t got = 0;
  const host::DosError error = ReadAt(0, whole_.Data(), whole_.Size(), got);
  // A text cut short meanwhile is as long as what was read.
  wholeLength_ = error == 0 ? got : 0;
  if (wholeLength_ == 0) whole_.Release();
  return error;
}

host::DosError FileTextSource::ReadAt(int64_t offset, uint8_t* buffer, size_t count, size_t& got) {
  got = 0;
  if (host::DosError error = file_.Seek(offset)) return error;
  return file_.Read(buffer, count, got);
}

host::DosError MemoryTextSource::ReadAt(int64_t offset, uint8_t* buffer, size_t count, size_t& got) {
  got = 0;
  if (offset < 0) return status::kInvalidFunction;
  if (offset >= Size()) return status::kOk;
  got = std::min(count, text_.size() - static_cast<size_t>(offset));
  std::memcpy(buffer, text_.data() + offset, got);
  return status::kOk;
}

}  // namespace kd
