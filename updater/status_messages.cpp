// The updater's fatal stops: the message box and the end.
#include "updater/status_messages.h"

#include <cstddef>

#include "console/prompts.h"
#include "console/sound.h"
#include "host/exit_chain.h"
#include "readerunit/reader_settings.h"

namespace updater {
namespace {

// A message takes the colour of a list's hints.
constexpr size_t kMessageColour = readerunit::role::kListFrame;

}  // namespace

void ShowMessageAndStop(console::Console& con, PacketEngine& engine, std::string_view text,
                        bool stop) {
  console::Alert(con);
  const int length = int(text.size());
  console::MessageKey(con, con.screen.Rows() / 2, con.screen.Cols() / 2 - length / 2,
                      readerunit::TheReaderSettings().scheme[kMessageColour], text);
  if (stop) host::ExitProgram(kFatalStopExitCode);
  engine.PacketStatus = 0;
}

void StopOnStatus(console::Console& con, PacketEngine& engine, status::Code code) {
  // Tests the base, so 10000 counts as success just as 0 does.
  if (status::Base(code) != status::kOk) ShowMessageAndStop(con, engine, StopText(code), true);
}

}  // namespace updater
