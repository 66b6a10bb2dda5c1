// LargeBuffer: an anonymous mapping rounded up to whole huge pages.
#include "host/large_buffer.h"

#include <sys/mman.h>

namespace host {
namespace {
constexpr size_t kHugePage = 2u << 20;
}  // namespace

bool LargeBuffer::Allocate(size_t size) {
  Release();
  if (size == 0) return true;
  const size_t length = (size + kHugePage - 1) / kHugePage * kHugePage;
  void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return false;
  // Only advice: without huge pages the buffer works the same.
  madvise(mapping, length, MADV_HUGEPAGE);
  data_ = static_cast<uint8_t*>(mapping);
  size_ = size;
  mapped_ = length;
  return true;
}

void LargeBuffer::Release() {
  if (data_ != nullptr) munmap(data_, mapped_);
  data_ = nullptr;
  size_ = mapped_ = 0;
}

}  // namespace host
