// The printer device over the host's parallel ports: a 128-character
// buffer, sent on flush or close; a refusal becomes the error code.
#include "textutil/printer.h"

#include "host/printer_port.h"

namespace textutil {
namespace {

// A refusal without any status bit (no device) must not read as success.
constexpr uint8_t kRefusedWithoutStatus = 0x08;

}  // namespace

void Printer::Open(int port) {
  Close();
  port_ = port >= 1 && port <= 3 ? port : 1;
  error_ = 0;
}

void Printer::Close() {
  Flush();
  host::ClosePrinterPorts();
}

void Printer::Write(std::string_view text) {
  for (char c : text) {
    buffer_ += c;
    if (buffer_.size() == kBufferSize) Flush();
  }
}

void Printer::Flush() {
  for (char c : buffer_) {
    uint8_t status = host::PrintCharacter(port_, c);
    if ((status & host::kPrinterSelected) == 0) {
      error_ = status != 0 ? status : kRefusedWithoutStatus;
      break;
    }
  }
  buffer_.clear();
}

uint8_t Printer::TakeErrorCode() {
  uint8_t code = error_;
  error_ = 0;
  return code;
}

Printer& ThePrinter() {
  static Printer printer(1);
  return printer;
}

void SelectPrinter(int n) { ThePrinter().Open(n); }

}  // namespace textutil
