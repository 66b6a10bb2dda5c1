// The updater's fatal stops: its own text for each status, a one-line
// message box in the middle of the screen, and the end with exit code 1.
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"
#include "engine/packet_engine.h"
#include "host/status_codes.h"

namespace updater {

constexpr int kFatalStopExitCode = 1;

// The reader unit's text for a status (looked up by the code modulo 10000);
// unknown codes give "Unknown error code " + the full code in four digits at least.
std::string StatusText(status::Code code);
// Alert, the message as a key prompt in the scheme's list frame colour, one
// key; with `stop` the program ends with exit code 1 through the exit
// procedures, otherwise the engine's status is cleared and the caller goes on.
void ShowMessageAndStop(console::Console& con, PacketEngine& engine, std::string_view text,
                        bool stop);
// The message StopOnStatus stops with for a nonzero status.
std::string StopText(status::Code code);
// Returns for 0; any other status stops the program with its message.
void StopOnStatus(console::Console& con, PacketEngine& engine, status::Code code);

}  // namespace updater
