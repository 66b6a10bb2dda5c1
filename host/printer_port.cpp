// Printer ports on the host: LPTn writes to /dev/lp(n-1), opened on first use.
#include "host/printer_port.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace host {
namespace {

constexpr int kPortCount = 3;
constexpr uint8_t kPrinterNotBusy = 0x80;
constexpr uint8_t kPrinterTimeOut = 0x01;
constexpr uint8_t kPrinterIoError = 0x08;

int portFds[kPortCount] = {-1, -1, -1};

std::string DeviceName(int port) { return "/dev/lp" + std::to_string(port - 1); }

}  // namespace

bool PrinterPortPresent(int port) {
  return port >= 1 && port <= kPortCount && access(DeviceName(port).c_str(), F_OK) == 0;
}

int ParallelPortCount() {
  int count = 0;
  for (int port = 1; port <= kPortCount; ++port)
    if (PrinterPortPresent(port)) ++count;
  return count;
}

// Non-blocking, so a printer that is off line reports a time-out instead of
// stopping the program; a failed character has no "selected" bit.
uint8_t PrintCharacter(int port, char ch) {
  if (port < 1 || port > kPortCount) return 0;
  int& fd = portFds[port - 1];
  if (fd < 0) fd = open(DeviceName(port).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return 0;
  ssize_t n;
  do {
    n = write(fd, &ch, 1);
  } while (n < 0 && errno == EINTR);
  if (n == 1) return kPrinterSelected | kPrinterNotBusy;
  return n < 0 && errno == EAGAIN ? kPrinterTimeOut : kPrinterIoError;
}

void ClosePrinterPorts() {
  for (int& fd : portFds) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

}  // namespace host
