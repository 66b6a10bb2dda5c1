// The update run from start to end: the payload copied out, the packet
// directory confirmed, the merge, the conversion of the rest, the notes.
#pragma once
#include <string>

#include "updater/update_context.h"

namespace updater {

constexpr char kPayloadWorkPacket[] = "VESK9411.DDD";
constexpr char kFallbackWorkPacket[] = "GREPVESK.VSK";
constexpr char kNotesFile[] = "NEWFOR.300";

// Runs the whole sequence for the executable at `ownPath`; the exit code
// of a run that ends normally (fatal stops end through the observer).
int RunUpdate(UpdateContext& ctx, const std::string& ownPath);

}  // namespace updater
