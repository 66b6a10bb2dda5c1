// Parallel printer ports: LPT1..3 stand for /dev/lp0..2.
#pragma once
#include <cstdint>

namespace host {

constexpr uint8_t kPrinterSelected = 0x10;
// Sends one character to LPT `port` (1..3); returns the printer status byte
// (kPrinterSelected set when the character was taken; 0 when the device is missing).
uint8_t PrintCharacter(int port, char ch);
void ClosePrinterPorts();
// How many of LPT1..3 exist as devices (the machine's parallel port count).
int ParallelPortCount();
// True when LPT `port` (1..3) exists as a device.
bool PrinterPortPresent(int port);

}  // namespace host
