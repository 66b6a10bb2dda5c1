// Byte sources over a file descriptor (the host's key reads) and a string.
#include "console/byte_source.h"

#include "host/raw_keys.h"

namespace console {
namespace {

// Hands out key bytes one at a time, from a descriptor or from a string. The descriptor source
// translates the host's codes into the interface's own and remembers the end, so later calls
// return it without reading again; the string source ignores the wait and never times out.
class FdByteSource : public ByteSource {
 public:
  explicit FdByteSource(int fd) : fd_(fd) {}
  int Next(int milliseconds) override {
    if (ended_) return kEnd;
    int byte = host::ReadKeyByte(fd_, milliseconds == kForever ? host::kWaitForever : milliseconds);
    if (byte == host::kKeyTimeout) return kTimeout;
    if (byte == host::kKeyEnd) {
      ended_ = true;
      return kEnd;
    }
    return byte;
  }

 private:
  int fd_;
  bool ended_ = false;
};

class StringByteSource : public ByteSource {
 public:
  explicit StringByteSource(std::string text) : text_(std::move(text)) {}
  int Next(int) override {
    if (next_ >= text_.size()) return kEnd;
    // Without the cast, byte 0xFF in a signed char would come out as -1, which is kEnd.
    return static_cast<unsigned char>(text_[next_++]);
  }

 private:
  std::string text_;
  size_t next_ = 0;
};

}  // namespace

std::unique_ptr<ByteSource> FdBytes(int fd) { return std::make_unique<FdByteSource>(fd); }
std::unique_ptr<ByteSource> StringBytes(std::string text) {
  return std::make_unique<StringByteSource>(std::move(text));
}

}  // namespace console
