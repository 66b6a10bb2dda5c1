// The printer device: text collected in a 128-character buffer and sent a
// character at a time to a parallel port; a refused character ends the send.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace textutil {

class Printer {
 public:
  static constexpr size_t kBufferSize = 128;

  explicit Printer(int port = 1) { Open(port); }
  ~Printer() { Close(); }
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  void Open(int port);  // 1 to 3; any other value means LPT1
  void Close();         // flushes first
  void Write(std::string_view text);
  void Flush();
  int Port() const { return port_; }
  // The printer status of the last refused character (0 = no error); reading clears it.
  uint8_t TakeErrorCode();

 private:
  int port_ = 1;
  std::string buffer_;
  uint8_t error_ = 0;
};

// The program's printer, opened on LPT1 on first use.
Printer& ThePrinter();
// Closes the program's printer and opens it again on port `n`.
void SelectPrinter(int n);

}  // namespace textutil
