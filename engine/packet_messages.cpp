// The system's message table: DOS and run-time codes, then the engine's own.
#include "engine/packet_messages.h"

#include <map>

#include "host/status_codes.h"

namespace {

// The DOS and run-time codes, which the updater's own table shares.
const std::map<uint16_t, const char*> kDosMessages = {
    {0, "Ok"},
    {2, "File not found"},
    {3, "Path not found"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {6, "Invalid file handle"},
    {8, "Insufficient memory"},
    {15, "Invalid drive"},
    {18, "No more files"},
    {100, "Attempt to read beyond end of file"},
    {101, "Disk is full"},
    {102, "File not Assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid format for packed window"},
    {150, "Disk is write-protected"},
    {151, "Unknown disk unit"},
    {152, "Drive is not ready"},
    {153, "Unknown command"},
    {154, "Data error"},
    {155, "Bad request structure length"},
    {156, "Seek error"},
    {157, "Unknown media type"},
    {158, "Disk sector not found"},
    {159, "Printer is out of paper"},
    {160, "Device write error"},
    {161, "Device read error"},
    {162, "General failure"},
};

// Searched only after the DOS table, so a key present in both would show the DOS text. Keys must
// stay below 10000, because lookups use the reduced code.
const std::map<uint16_t, const char*> kEngineMessages = {
    {2926, "User aborted while waiting"},
    {9906, "No matching files in protocol transmit"},
    {9960, "Unknown compression method"},
    {9962, "Bad CRC, file is probably corrupted"},
    {9963, "Unable to create output file"},
    {9964, "Bad archive file format"},
    {9965, "Not an LZH file"},
};

}  // namespace

// The pointer refers to a string literal, so it stays valid for the whole run and the caller must
// not free it.
const char* DosStatusMessage(uint16_t code) {
  const auto found = kDosMessages.find(status::Base(code));
  return found != kDosMessages.end() ? found->second : nullptr;
}

std::string PacketMessage(uint16_t code) {
  // The null test comes before the conversion to std::string, which must not be given a null
  // pointer. Code 0 ends here too, with "Ok".
  if (const char* message = DosStatusMessage(code)) return message;
  // For example, 19962 reduces to 9962, misses the DOS table and gives the bad CRC text here.
  const auto found = kEngineMessages.find(status::Base(code));
  if (found != kEngineMessages.end()) return found->second;
  // The unreduced code is printed: 12345 is looked up as 2345 but reported as 12345.
  return "Unknown error code " + std::to_string(code);
}
