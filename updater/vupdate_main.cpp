// VUPDATE: the collection updater. Merges the payload packet appended to its
// own executable into the operator's packets, converts old packets and
// shows the release notes.
#include <cstdio>
#include <memory>
#include <string>

#include "console/console.h"
#include "engine/packet_engine.h"
#include "errors/run_time_errors.h"
#include "host/environment.h"
#include "host/exit_chain.h"
#include "host/standard_output.h"
#include "host/stop_signals.h"
#include "readerunit/reader_settings.h"
#include "readerunit/reader_unit.h"
#include "updater/run_directory.h"
#include "updater/update_driver.h"
#include "updater/update_screens.h"

namespace {

constexpr int kExitUsage = 2;
constexpr char kUsage[] =
    "usage: vupdate (no arguments)\n"
    "Run in a working folder, it adds the snippets this updater carries to the\n"
    "packets of the collection (the VESK variable, or a search, names their\n"
    "folder), after asking to confirm it. See the manual page vupdate(1).\n";

}  // namespace

int main(int argc, char** argv) {
  // The updater takes no arguments: one given is a question, not a run.
  if (argc > 1) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  host::CheckStandardOutputAtExit("vupdate");
  host::InstallSignalPath();
  host::IgnoreBrokenPipe();
  std::unique_ptr<console::Console> con = console::Console::ForProgram();
  // A line (a fatal stop's, the summary) is never drawn into the screens.
  con->settings.linesInModel = false;
  errors::InstallErrorUnit(*con);
  readerunit::StartReaderUnit(*con, argv[0]);
  readerunit::ReaderUnit& unit = readerunit::TheReaderUnit();
  PacketEngine engine;
  engine.SetLineOutput([&con](std::string_view text) { con->Print(text); });

  // Numbered member files are written in a directory of the run's own.
  updater::RunDirectory members;
  if (members.Create() != 0) {
    con->Print("Cannot make a private directory for the member files\n");
    host::ExitProgram(1);
  }
  const int removeMembers = host::AddExitProcedure([&members] { members.Remove(); });

  updater::UpdateScreens screens(*con, engine, readerunit::TheReaderSettings().scheme, unit.clock);
  updater::UpdateContext ctx(engine, unit.textBuffer, screens);
  ctx.memberDirectory = members.Path();

  const int code = updater::RunUpdate(ctx, host::ExecutablePath());
  host::RemoveExitProcedure(removeMembers);
  members.Remove();
  host::ExitProgram(code);
}
