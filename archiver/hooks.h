// VESK's engine hooks: the filter that prepares and confirms each file, the
// header fields, the member line with its number, and the progress check.
#pragma once
#include "archiver/run_state.h"

namespace vesk {

// Registers VESK's hooks and the engine's own open notice and result line.
void RegisterHooks(RunState& run);

}  // namespace vesk
