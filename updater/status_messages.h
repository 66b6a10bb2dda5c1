// The updater's fatal stops: a one-line message box in the middle of the
// screen, and the end with exit code 1.
#pragma once
#include <string_view>

#include "console/console.h"
#include "engine/packet_engine.h"
#include "host/status_codes.h"
#include "updater/status_texts.h"

namespace updater {

constexpr int kFatalStopExitCode = 1;

// Alert, the message as a key prompt in the scheme's list frame colour, one
// key; with `stop` the program ends with exit code 1 through the exit
// procedures, otherwise the engine's status is cleared and the caller goes on.
void ShowMessageAndStop(console::Console& con, PacketEngine& engine, std::string_view text,
                        bool stop);
// Returns for 0; any other status stops the program with its message.
void StopOnStatus(console::Console& con, PacketEngine& engine, status::Code code);

}  // namespace updater
