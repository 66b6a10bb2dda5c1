// The private work directory: where it lies, the copies of the operator's
// files that are prepared and compressed there, and its removal at exit.
#pragma once
#include <string>

#include "archiver/run_state.h"
#include "host/dos_error.h"

namespace vesk {

// Chooses WorkDir, makes sure it is a private directory of this user (a
// shared temporary folder must not redirect the copies) and creates it
// with `create`. A directory that cannot be used ends the run (exit code 1).
void SetUpWorkDir(RunState& run, bool create);
// Replaces the masks of the command line by work copies of the files they find.
void PrepareWorkCopies(RunState& run);
// Copies `source` to `destination` with its date and time; 0 or the failure.
host::DosError CopyFile(console::Console& con, const std::string& source, const std::string& destination);
// Removes WorkDir with everything below it, then makes `directory` current.
void RemoveWorkDir(RunState& run, const std::string& directory);

}  // namespace vesk
