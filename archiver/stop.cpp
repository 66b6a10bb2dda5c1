// Stopping the run with exit code 1 after a message; the exit procedure
// then closes the packet and removes the work directory.
#include "archiver/stop.h"

#include "host/exit_chain.h"

namespace vesk {

void StopRun(RunState& run, const std::string& message) {
  run.con.Print(message + "\n");
  host::ExitProgram(1);
}

}  // namespace vesk
