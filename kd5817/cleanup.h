// The clean-up that every way out of a run passes through: closes the files,
// dates a decoded file, and erases it after a CRC failure.
#pragma once
#include <optional>

#include "kd5817/kd_run.h"

namespace kd {

// Returns the exit code the clean-up itself imposes, if any.
std::optional<int> Cleanup(KdRun& run);

}  // namespace kd
