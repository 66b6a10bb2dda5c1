// Mode D's output file: its name from the headers, the overwrite question,
// and the date it gets from the headers.
#pragma once
#include <optional>
#include <string>

#include "kd5817/header_scan.h"
#include "kd5817/kd_run.h"

namespace kd {

// The name field without leading and trailing "-".
std::string CleanOutputName(const std::string& nameField);

// True when a name from the headers may be created in the current directory:
// not empty, not "." or "..", no separator or control character.
bool IsSafeOutputName(const std::string& name);

// Names (asking before it replaces a file) and creates the output.
void OpenOutput(KdRun& run, const ScanResult& scan);

// The packed DOS date (midnight) for the date text DDMMYY; nothing when it is not numeric.
std::optional<uint32_t> DecodeDate(const std::string& dateText);

}  // namespace kd
