// What the updater's units share during one run: the console, the engine,
// the colour scheme, the text buffer, the clock text and the fatal stops.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "engine/packet_engine.h"
#include "readerunit/colour_scheme.h"
#include "updater/run_summary.h"

namespace updater {

namespace role = readerunit::role;

struct UpdateContext {
  UpdateContext(console::Console& console, PacketEngine& packetEngine, std::vector<uint8_t>& buffer)
      : con(console), engine(packetEngine), textBuffer(buffer) {}

  console::Console& con;
  PacketEngine& engine;
  // The one text buffer of member extraction and conversion.
  std::vector<uint8_t>& textBuffer;
  readerunit::ColourScheme scheme{};
  // The merge's clock: started once, shown as "02:05".
  std::function<void()> startClock;
  std::function<std::string()> elapsedText;
  // A one-line message box; with `stop` the program ends with exit code 1.
  std::function<void(const std::string& text, bool stop)> showMessage;
  // The updater's own text for a status (its table, not the engine's).
  std::function<std::string(uint16_t code)> statusText;
  // Returns for 0; stops with the message for any other engine status.
  std::function<void(uint16_t code)> stopOnStatus;
  // Ends the program at once with the exit code (no message).
  std::function<void(int code)> halt;
  // The directory the operator's packets are assumed to be in.
  std::function<std::string()> findPacketDirectory;
  // Free bytes where the work file goes; -1 when it cannot be told.
  std::function<int64_t()> freeSpace;
  // Opens an existing file through the checked file table (a failure there
  // never returns), and closes it again.
  std::function<std::shared_ptr<host::DosFile>(const std::string& path)> checkedOpen;
  std::function<void(const std::string& path)> checkedClose;
  std::string packetDirectory;
  // Numbered member files are written here, never among the operator's files.
  std::string memberDirectory;
  // Files the conversion left as they are, each named once.
  std::vector<std::string> leftAsTheyAre;
  // What the run did, printed after it.
  RunSummary summary;
};

}  // namespace updater
