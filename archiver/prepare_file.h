// Preparing a work copy for compression: the size question, the metadata
// line or window, the copy through the line buffer, and the content identifier.
#pragma once
#include <cstdint>
#include <string>

#include "archiver/run_state.h"

namespace vesk {

// Files of this many bytes or more are asked about before they are taken.
inline constexpr int64_t kSizeLimit = 64000;

// True when the file is to be compressed; sets the Current* fields.
// The file is rewritten in place, so it must be a work copy. With `source`,
// the operator's file an empty work copy stands for, the size asked about is
// the source's and the prepared text is read from it, so a file skipped is
// never read and one taken is read once.
bool PrepareFile(RunState& run, const std::string& fileName, const std::string& source = "");

}  // namespace vesk
