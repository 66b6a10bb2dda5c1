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
// Makes `copy` the work copy of `source` with its date and time: whole, or,
// for a file of the size the preparation asks about, empty and listed in
// DeferredCopies; 0 or the failure.
host::DosError MakeWorkCopy(RunState& run, const std::string& source, const std::string& copy);
// The operator's file an empty work copy is still to be made from; empty when the copy is whole.
std::string DeferredSource(const RunState& run, const std::string& copy);
// Removes WorkDir with everything below it, then makes `directory` current.
void RemoveWorkDir(RunState& run, const std::string& directory);

}  // namespace vesk
