// Preparing a work copy for compression: the size question, the metadata
// line or window, the copy through the line buffer, and the content identifier.
#pragma once
#include <string>

#include "archiver/run_state.h"

namespace vesk {

// True when the file is to be compressed; sets the Current* fields.
// The file is rewritten in place, so it must be a work copy.
bool PrepareFile(RunState& run, const std::string& fileName);

}  // namespace vesk
