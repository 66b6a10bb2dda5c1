// The updater's own words for a status, apart from how they are shown.
#pragma once
#include <string>

#include "host/status_codes.h"

namespace updater {

// The reader unit's text for a status (looked up by the code modulo 10000);
// unknown codes give "Unknown error code " + the full code in four digits at least.
std::string StatusText(status::Code code);
// The message a stop on a nonzero status shows.
std::string StopText(status::Code code);

}  // namespace updater
