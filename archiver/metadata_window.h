// The metadata window: author, subject and keywords asked for a file that
// has no metadata line of its own.
#pragma once
#include <string>

#include "archiver/run_state.h"
#include "console/key_codes.h"

namespace vesk {

// Shows the window for `fileName` with the Current* fields as initial
// values and reads them back; the key that ended the form (Esc or Enter).
console::KeyCode AskMetadata(RunState& run, const std::string& fileName);

}  // namespace vesk
