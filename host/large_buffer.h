// A buffer of many megabytes for a file read whole: mapped on its own and
// backed by huge pages where the kernel lends them, so that filling it
// costs a few page faults instead of one per 4 KiB.
#pragma once
#include <cstddef>
#include <cstdint>

namespace host {

class LargeBuffer {
 public:
  LargeBuffer() = default;
  ~LargeBuffer() { Release(); }
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;

  // Room for `size` bytes, its contents undefined; false (and no room)
  // when the memory cannot be had.
  bool Allocate(size_t size);
  void Release();
  uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t mapped_ = 0;
};

}  // namespace host
