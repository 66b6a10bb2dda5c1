// What the updater's units share during one run: the engine, the text
// buffer, the observer that shows the run, and what the run has found.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/packet_engine.h"
#include "updater/run_summary.h"
#include "updater/update_observer.h"

namespace updater {

struct UpdateContext {
  UpdateContext(PacketEngine& packetEngine, std::vector<uint8_t>& buffer, UpdateObserver& runObserver)
      : engine(packetEngine), textBuffer(buffer), observer(runObserver) {}

  // Returns for 0; any other engine status stops the run with its message.
  void StopOnStatus(uint16_t code) const;

  PacketEngine& engine;
  // The one text buffer of member extraction and conversion.
  std::vector<uint8_t>& textBuffer;
  UpdateObserver& observer;
  std::string packetDirectory;
  // Numbered member files are written here, never among the operator's files.
  std::string memberDirectory;
  // Files the conversion left as they are, each named once.
  std::vector<std::string> leftAsTheyAre;
  // What the run did, printed after it.
  RunSummary summary;
};

}  // namespace updater
