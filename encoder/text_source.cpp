// The two text sources: the open encoded file, and a text in memory for
// the decoder's tests and fuzzing.
#include "encoder/text_source.h"

#include <cstring>

namespace kd {

host::DosError FileTextSource::ReadAt(int64_t offset, uint8_t* buffer, size_t count, size_t& got) {
  got = 0;
  if (host::DosError error = file_.Seek(offset)) return error;
  return file_.Read(buffer, count, got);
}

host::DosError MemoryTextSource::ReadAt(int64_t offset, uint8_t* buffer, size_t count, size_t& got) {
  got = 0;
  if (offset < 0) return host::dos::kInvalidFunction;
  if (offset >= Size()) return host::dos::kOk;
  got = std::min(count, text_.size() - static_cast<size_t>(offset));
  std::memcpy(buffer, text_.data() + offset, got);
  return host::dos::kOk;
}

}  // namespace kd
