// The run after the command line is parsed: open the named file, encode it
// or decode/test it, and clean up, however the run ends.
#pragma once
#include "kd5817/kd_run.h"

namespace kd {

// Runs `run.options` to the end; returns the program's exit code.
int RunSequence(KdRun& run);

}  // namespace kd
