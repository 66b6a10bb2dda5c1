// The standard output check: stdio's error flag, failures that programs
// writing with write(2) note themselves, and the exit procedure.
#include "host/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/exit_chain.h"

namespace host {
namespace {

int firstFailure = 0;  // errno of the first failed write; 0 when none

}  // namespace

void NoteStandardOutputFailure(int errnum) {
  if (firstFailure == 0) firstFailure = errnum != 0 ? errnum : EIO;
}

bool FlushStandardOutput() {
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) NoteStandardOutputFailure(errno);
  return firstFailure == 0;
}

void CheckStandardOutputAtExit(const std::string& program) {
  // The first procedure registered runs last, after any that still print.
  AddExitProcedure([program] {
    if (FlushStandardOutput()) return;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program.c_str(), std::strerror(firstFailure));
    ExitProgram(1);
  });
}

}  // namespace host
