// The error reporter: one message per code, blank lines before it, then the
// clean-up and exit code 1.
#pragma once
#include <cstdint>
#include <string>

#include "host/status_codes.h"
#include "kd5817/kd_run.h"

namespace kd {

namespace code {
// The DOS numbers it reports, then its own.
constexpr int kFileNotFound = status::kFileNotFound, kDiskReadError = status::kDiskReadError;
constexpr int kZeroByteFile = 500, kTooLarge = 501, kBlocksTooSmall = 502, kCannotOverwriteSource = 503;
constexpr int kNoMemory = 504, kIdentifierNotFound = 505, kInvalidSize = 506, kNumberAboveTotal = 507;
constexpr int kSizesDiffer = 508, kDatesDiffer = 509, kGeometriesDiffer = 510, kNamesDiffer = 511;
constexpr int kCannotOverwriteEncoded = 512, kOutputReadOnly = 513, kBadDate = 514, kCrcFailure = 515;
// Rejections of malformed headers and unsafe names.
constexpr int kInvalidBlockNumber = 516, kInvalidGeometry = 517, kTotalDoesNotFitSize = 518;
constexpr int kUnsafeOutputName = 519, kEndOfInput = 520;
}  // namespace code

// The message for `code`; `detail` is the name or block number it names.
std::string MessageText(int code, const std::string& detail);

// Writes `blankLines` line ends, the message and a line end, then ends the run (exit code 1).
[[noreturn]] void ReportError(KdRun& run, int code, const std::string& detail, int blankLines = 1);

// The block number or header ordinal as messages show it.
std::string BlockDetail(const KdRun& run, int number);

}  // namespace kd
