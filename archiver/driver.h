// VESK's program body: start-up, the command line, opening or creating the
// packet, the one operation of the mode, the final report and the clean-up.
#pragma once
#include <string>
#include <vector>

#include "archiver/run_state.h"

namespace vesk {

// Runs VESK over the program's arguments and ends the process through the exit chain.
[[noreturn]] void RunVesk(RunState& run, const std::vector<std::string>& arguments);

}  // namespace vesk
