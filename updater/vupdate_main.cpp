// VUPDATE: the collection updater. Merges the payload packet appended to its
// own executable into the operator's packets, converts old packets and
// shows the release notes.
#include <cstdio>
#include <memory>
#include <string>

#include "console/console.h"
#include "engine/packet_engine.h"
#include "errors/checked_files.h"
#include "errors/run_time_errors.h"
#include "host/dos_fs.h"
#include "host/environment.h"
#include "host/exit_chain.h"
#include "host/standard_output.h"
#include "host/stop_signals.h"
#include "readerunit/elapsed_clock.h"
#include "readerunit/packet_directory_search.h"
#include "updater/private_directory.h"
#include "readerunit/reader_settings.h"
#include "readerunit/reader_unit.h"
#include "updater/status_messages.h"
#include "updater/update_driver.h"

namespace {

constexpr int32_t kMergeClockSeconds = 2147483647;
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
  updater::PrivateDirectory members;
  if (members.Create() != 0) {
    con->Print("Cannot make a private directory for the member files\n");
    host::ExitProgram(1);
  }
  const int removeMembers = host::AddExitProcedure([&members] { members.Remove(); });

  updater::UpdateContext ctx(*con, engine, unit.textBuffer);
  ctx.scheme = readerunit::TheReaderSettings().scheme;
  ctx.startClock = [&unit] { readerunit::StartClock(unit.clock, kMergeClockSeconds); };
  ctx.elapsedText = [&unit] { return readerunit::ElapsedText(unit.clock); };
  ctx.showMessage = [&con, &engine](const std::string& text, bool stop) {
    // A fatal message also goes to the run's lines, which stay readable on
    // the normal screen (or in a script's output) once the program has ended.
    if (stop) con->Print(text + "\n");
    updater::ShowMessageAndStop(*con, engine, text, stop);
  };
  ctx.statusText = [](uint16_t code) { return updater::StatusText(code); };
  ctx.stopOnStatus = [&ctx](uint16_t code) {
    if (code != 0) ctx.showMessage(updater::StopText(code), true);
  };
  ctx.halt = [](int code) { host::ExitProgram(code); };
  ctx.findPacketDirectory = [] { return readerunit::FindPacketDirectory(); };
  ctx.freeSpace = [] { return host::DiskFree("."); };
  ctx.checkedOpen = [](const std::string& path) {
    errors::UntypedFile file;
    errors::CheckedOpenUntyped(path, file, 128);
    return file.handle;
  };
  ctx.checkedClose = [](const std::string& path) { errors::CheckedClose(path); };
  ctx.memberDirectory = members.Path();

  const int code = updater::RunUpdate(ctx, host::ExecutablePath());
  host::RemoveExitProcedure(removeMembers);
  members.Remove();
  host::ExitProgram(code);
}
