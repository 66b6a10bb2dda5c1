// vreader [DIR]: the packet reader. Browses, reads, searches, extracts and
// prints a whole collection of packets, with the settings of READER.INI;
// it only ever reads a packet.
#include <cstdio>
#include <memory>
#include <string>

#include "console/console.h"
#include "errors/run_time_errors.h"
#include "host/dos_path.h"
#include "host/exit_chain.h"
#include "host/standard_output.h"
#include "host/stop_signals.h"
#include "reader/packet_list.h"
#include "reader/reader_run.h"
#include "readerunit/packet_directory_search.h"
#include "readerunit/reader_settings.h"
#include "readerunit/reader_unit.h"
#include "textutil/paths.h"

namespace {

// Turns the command line into one packet directory and runs the packet list on it. Arguments are
// checked first, so usage text and errors go out before a console exists. The console, the error
// unit and the reader unit then start in that order, the last preparing the settings that the
// directory choice and the list share.
constexpr int kUsageExit = 2, kProblemExit = 1;
constexpr char kUsage[] =
    "usage: vreader [DIR]\n"
    "Browses the packets (*.VSK) of DIR, or of the directory READER.INI names\n"
    "(VESKDIR), or of the one the packet search finds; F1 on each screen lists\n"
    "its keys.\n";

}  // namespace

int main(int argc, char** argv) {
  host::CheckStandardOutputAtExit("vreader");
  host::InstallSignalPath();
  host::IgnoreBrokenPipe();
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // A lone "-" counts as an option too, while an empty argument passes both checks and acts as if
  // no DIR was given.
  if (argc > 2 || (!first.empty() && first[0] == '-')) {
    std::fputs(kUsage, stderr);
    return kUsageExit;
  }
  if (!first.empty() && !textutil::IsDirectory(first)) {
    std::fprintf(stderr, "vreader: %s: not a directory\n", first.c_str());
    return kProblemExit;
  }
  std::unique_ptr<console::Console> con = console::Console::ForProgram();
  errors::InstallErrorUnit(*con);
  readerunit::StartReaderUnit(*con, argv[0]);
  readerunit::ReaderSettings& settings = readerunit::TheReaderSettings();
  std::string directory = first;
  if (directory.empty()) directory = settings.packetDirectory;
  // LoadReaderSettings has already filled packetDirectory when the program's name holds READ, so
  // this search mainly serves a copy under another name.
  if (directory.empty()) directory = readerunit::FindPacketDirectory();
  reader::ReaderRun run{*con, settings, reader::DirectoryOf(host::FullPath(directory))};
  reader::RunPacketList(run);
  // Ending here instead of returning keeps con alive while ExitReaderUnit closes the windows and
  // restores the cursor.
  host::ExitProgram(0);
}
