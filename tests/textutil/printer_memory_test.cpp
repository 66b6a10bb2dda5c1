// The printer device's port choice and error code, and soft memory requests.
#include <gtest/gtest.h>
#include <unistd.h>

#include "textutil/printer.h"
#include "textutil/soft_memory.h"

namespace textutil {
namespace {

TEST(Printer, PortsOutsideOneToThreeMeanLpt1) {
  Printer printer(2);
  EXPECT_EQ(printer.Port(), 2);
  for (int port : {0, 4, -1}) {
    printer.Open(port);
    EXPECT_EQ(printer.Port(), 1);
  }
  SelectPrinter(3);
  EXPECT_EQ(ThePrinter().Port(), 3);
  SelectPrinter(9);
  EXPECT_EQ(ThePrinter().Port(), 1);
}

TEST(Printer, AMissingDeviceIsAnErrorNotSuccess) {
  if (access("/dev/lp0", F_OK) == 0) GTEST_SKIP() << "a printer device exists here";
  Printer printer(1);
  printer.Write("hello");
  EXPECT_EQ(printer.TakeErrorCode(), 0);  // still buffered
  printer.Flush();
  EXPECT_NE(printer.TakeErrorCode(), 0);
  EXPECT_EQ(printer.TakeErrorCode(), 0);  // reading clears it
  printer.Write(std::string(Printer::kBufferSize, 'x'));  // a full buffer is sent at once
  EXPECT_NE(printer.TakeErrorCode(), 0);
}

TEST(SoftMemory, FailsSoftlyAndClearsThePointer) {
  char* block = static_cast<char*>(TryGetMem(64));
  ASSERT_NE(block, nullptr);
  block[63] = 'x';
  FreeMemAndClear(block, 64);
  EXPECT_EQ(block, nullptr);
  FreeMemAndClear(block, 64);  // a cleared pointer is left alone
  EXPECT_EQ(block, nullptr);
  void* zero = TryGetMem(0);
  EXPECT_NE(zero, nullptr);
  FreeMemAndClear(zero, 0);
}

}  // namespace
}  // namespace textutil
