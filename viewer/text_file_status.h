// Status values of the indexed text file and the texts the viewer shows for
// them.
#pragma once
#include <cstdint>
#include <string>

#include "host/status_codes.h"

namespace viewer {

using TextFileStatus = int16_t;

namespace text_status {
constexpr TextFileStatus kOk = 0;
constexpr TextFileStatus kEndOfFile = -1;
constexpr TextFileStatus kReadPastEnd = status::kDiskReadError;  // a line or offset beyond the file
constexpr TextFileStatus kZeroBlockSize = 200;  // the run-time's division by zero: a closed file
}  // namespace text_status

std::string TextFileStatusText(TextFileStatus code);

}  // namespace viewer
