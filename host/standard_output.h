// Standard output as a program's result: a listing that never reached its
// reader is a failure, noticed at every flush and reported at exit.
#pragma once
#include <string>

namespace host {

// Records a failed write to standard output (its errno) for the check at exit.
void NoteStandardOutputFailure(int errnum);
// Flushes stdio's standard output; false when that or any earlier write failed.
bool FlushStandardOutput();
// Puts the check on the exit chain, where it runs after every other
// procedure: when standard output could not be written, "PROGRAM: cannot
// write to standard output: REASON" goes to standard error and the program
// ends with exit code 1 whatever it would have returned.
void CheckStandardOutputAtExit(const std::string& program);

}  // namespace host
