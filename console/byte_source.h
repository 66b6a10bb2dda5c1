// Where key bytes come from: a file descriptor (the terminal or standard
// input) or, in tests, a string.
#pragma once
#include <memory>
#include <string>

namespace console {

class ByteSource {
 public:
  static constexpr int kEnd = -1;
  static constexpr int kTimeout = -2;
  static constexpr int kForever = -1;
  virtual ~ByteSource() = default;
  // The next byte; kTimeout when none came within `milliseconds` (kForever
  // waits), kEnd at the end of input.
  virtual int Next(int milliseconds) = 0;
};

// Reads `fd` one byte at a time, without buffering, so that nothing is read
// ahead of what the program asks for.
std::unique_ptr<ByteSource> FdBytes(int fd);
// The bytes of `text`; then the end of input.
std::unique_ptr<ByteSource> StringBytes(std::string text);

}  // namespace console
