// Byte sources over a file descriptor (with poll for time-outs) and a string.
#include "console/byte_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace console {
namespace {

class FdByteSource : public ByteSource {
 public:
  explicit FdByteSource(int fd) : fd_(fd) {}
  int Next(int milliseconds) override {
    if (ended_) return kEnd;
    pollfd wanted{fd_, POLLIN, 0};
    int ready;
    do ready = poll(&wanted, 1, milliseconds);
    while (ready < 0 && errno == EINTR && milliseconds == kForever);
    if (ready <= 0) return kTimeout;  // EINTR with a time-out counts as one (a resize)
    unsigned char byte;
    ssize_t got;
    do got = read(fd_, &byte, 1);
    while (got < 0 && errno == EINTR);
    if (got == 1) return byte;
    ended_ = true;
    return kEnd;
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
