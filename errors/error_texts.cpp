// Description, category and title tables of the error box.
#include "errors/error_texts.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "textutil/strings.h"

namespace errors {
namespace {

// The text is a view of a string literal, which lives as long as the program, so a row owns no
// memory and the table can be a compile-time constant.
struct Description {
  status::Code code;
  std::string_view text;
};

// Sorted by code. The serial-port, expanded-memory, file-handle and record
// manager codes are left out: nothing in the system produces them.
constexpr std::array kDescriptions = std::to_array<Description>({
    {1, "Invalid DOS Function Number"},
    {2, "File not found "},
    {3, "Path not found "},
    {4, "Too many open files "},
    {5, "File access denied "},
    {6, "Invalid file handle "},
    {7, "Memory Control Block Destroyed"},
    {8, "Not Enough Memory"},
    {9, "Invalid Memory Block Address"},
    {10, "Environment Scrambled"},
    {11, "Bad Program EXE File"},
    {12, "Invalid file access mode"},
    {13, "Invalid Data"},
    {14, "Unknown Unit"},
    {15, "Invalid drive number "},
    {16, "Cannot remove current directory"},
    {17, "Cannot rename across drives"},
    {18, "Disk Read/Write Error"},
    {19, "Disk Write-Protected"},
    {20, "Unknown Unit"},
    {21, "Drive Not Ready"},
    {22, "Unknown Command"},
    {23, "Data CRC Error"},
    {24, "Bad Request Structure Length"},
    {25, "Seek Error"},
    {26, "Unknown Media Type"},
    {27, "Sector Not Found"},
    {28, "Printer Out Of Paper"},
    {29, "Disk Write Error"},
    {30, "Disk Read Error"},
    {31, "General Failure"},
    {32, "Sharing Violation"},
    {33, "Lock Violation"},
    {34, "Invalid Disk Change"},
    {35, "File Control Block Gone"},
    {36, "Sharing Buffer Exceeded"},
    {50, "Unsupported Network Request"},
    {51, "Remote Machine Not Listening"},
    {52, "Duplicate Network Name"},
    {53, "Network Name NOT Found"},
    {54, "Network BUSY"},
    {55, "Device No Longer Exists On NETWORK"},
    {56, "NetBIOS Command Limit Exceeded"},
    {57, "Adapter Hardware ERROR"},
    {58, "Incorrect Response From NETWORK"},
    {59, "Unexpected NETWORK Error"},
    {60, "Remote Adapter Incompatible"},
    {61, "Print QUEUE FULL"},
    {62, "No space For Print File"},
    {63, "Print File Cancelled"},
    {64, "Network Name Deleted"},
    {65, "Network Access Denied"},
    {66, "Incorrect Network Device Type"},
    {67, "Network Name Not Found"},
    {68, "Network Name Limit Exceeded"},
    {69, "NetBIOS session limit exceeded"},
    {70, "Filer Sharing temporarily paused"},
    {71, "Network Request Not Accepted"},
    {72, "Print or Disk File Paused"},
    {80, "File Already Exists"},
    {82, "Cannot Make Directory"},
    {83, "Fail On Critical Error"},
    {84, "Too Many Redirections"},
    {85, "Duplicate Redirection"},
    {86, "Invalid Password"},
    {87, "Invalid Parameter"},
    {88, "Network Device Fault"},
    {89, "Function Not Supported By NETWORK"},
    {90, "Required Component NOT Installed"},
    {94, "EMS Memory Swap Error"},
    {98, "Disk Full"},
    {100, "Disk read error"},
    {101, "Disk write error"},
    {102, "File not assigned"},
    {103, "File not open"},
    {104, "File not open for input"},
    {105, "File not open for output"},
    {106, "Invalid numeric format"},
    {150, "Disk is write_protected"},
    {151, "Unknown unit"},
    {152, "Drive not ready"},
    {153, "Unknown command"},
    {154, "CRC error in data"},
    {155, "Bad drive request structure length"},
    {156, "Disk seek error"},
    {157, "Unknown media type"},
    {158, "Sector not found"},
    {159, "Printer out of paper"},
    {160, "Device write fault"},
    {161, "Device read fault"},
    {162, "Hardware Failure"},
    {163, "Sharing Confilct"},
    {200, "Division by zero "},
    {201, "Range check error "},
    {202, "Stack overflow error "},
    {203, "Heap overflow error "},
    {204, "Invalid pointer operation "},
    {205, "Floating point overflow "},
    {206, "Floating point underflow "},
    {207, "Invalid floating point operation "},
});

// This value has no case of its own in CategoryTitle; it reaches the catastrophic title through
// the default branch, as 0 does.
constexpr int kCategoryCatastrophic = 100;
constexpr int kCategoryFiler = 50;

bool In(status::Code code, std::initializer_list<status::Code> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

// Disk full, code 98, becomes "98 - $0062".
std::string CodeText(status::Code code) {
  return std::to_string(code) + " - $" + textutil::HexText(code, 4);
}

// The binary search relies on the table staying in ascending code order; a row added out of place
// could make its own or other codes look unknown.
std::string ErrorDescription(status::Code code) {
  auto found = std::lower_bound(kDescriptions.begin(), kDescriptions.end(), code,
                                [](const Description& d, status::Code c) { return d.code < c; });
  // The search yields the first row whose code is not below the wanted one, so a gap has to be
  // told from a hit: 81 lands on the row for 82 and is unknown, while 208 runs past the last row,
  // 207, and must not be dereferenced.
  if (found != kDescriptions.end() && found->code == code) return std::string(found->text);
  return "Unknown error #" + textutil::PadLeft(std::to_string(code), 3) + " ";
}

// The error box asks here for codes from 98 up, since ErrorLocus has already given a nonzero
// category to the lower ones. The fatal signal report calls it directly: 200 gives the
// catastrophic category and 204 gives 5, memory.
int CodeCategory(status::Code code) {
  if (In(code, {98, 100, 101, 102, 103, 104, 105, 150, 151, 152, 155, 156, 157, 158, 160, 161}))
    return 1;
  if (In(code, {106, 153, 154, 162, 200})) return kCategoryCatastrophic;
  if (In(code, {159, 390, 399})) return 4;
  if (code == 163) return 10;
  if (In(code, {94, 201, 202, 203, 204, 205, 206, 207, 1008})) return 5;
  // Both ends belong to the range: 9900 and 10999 are filer codes, 11000 is not.
  if (code >= 9900 && code <= 10999) return kCategoryFiler;
  // Zero means no category is known; CategoryTitle still has a title for it, so a caller need not
  // test for it.
  return 0;
}

// Accepts numbers from both CodeCategory and ErrorLocus, so a new category in either needs a case
// here or it is shown as catastrophic. The views point at literals and stay valid after the
// return.
std::string_view CategoryTitle(int category) {
  switch (category) {
    // Disk errors arrive under two numbers: 1 from CodeCategory and 2 from ErrorLocus.
    case 1:
    case 2: return " Disk Error ";
    case 3: return " Network Error  ";
    case 4: return " Serial Device Error ";
    case 5: return " Memory Error ";
    case 10: return " Network Problem ";
    case kCategoryFiler: return " Filer Problem ";
    default: return " Catastrophic Error ";
  }
}

// The host keeps no extended error record; the locus follows from the code:
// memory (5), network (3), the printer, a character device (4), and the
// block device (2) for every file and disk error.
int ErrorLocus(status::Code code) {
  // For example, 8 gives 5 and so the memory title, 51 gives 3, 28 gives 4 and 2 gives 2.
  if (code >= 7 && code <= 9) return 5;
  // Codes 80 to 87 lie between the network ones but stay outside this test, so 80, an existing
  // file, is reported as a disk error.
  if ((code >= 50 && code <= 72) || code == 88 || code == 89) return 3;
  if (code == 28) return 4;
  // The fallback is nonzero, which keeps the error box from going on to CodeCategory for a code
  // below 98.
  return 2;
}

}  // namespace errors
