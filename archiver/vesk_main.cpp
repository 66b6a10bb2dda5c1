// VESK: the packet archiver. Adds, freshens and deletes the members of one
// packet per run and edits its title.
#include <memory>
#include <string>
#include <vector>

#include "archiver/driver.h"
#include "console/console.h"
#include "host/standard_output.h"
#include "host/stop_signals.h"

int main(int argc, char** argv) {
  host::CheckStandardOutputAtExit("vesk");
  host::InstallSignalPath();
  host::IgnoreBrokenPipe();
  std::unique_ptr<console::Console> con = console::Console::ForProgram();
  PacketEngine engine;
  vesk::RunState run(engine, *con);
  vesk::RunVesk(run, std::vector<std::string>(argv + 1, argv + argc));
}
