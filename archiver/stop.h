// The run's stops with exit code 1: a message line, then the exit chain.
#pragma once
#include <string>

#include "archiver/run_state.h"

namespace vesk {

[[noreturn]] void StopRun(RunState& run, const std::string& message);

}  // namespace vesk
