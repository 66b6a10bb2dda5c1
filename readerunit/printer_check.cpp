// The start-up printer check: a printer text LPT2 or LPT3 selects that
// parallel port when the machine has it.
#include <string>

#include "textutil/printer.h"
#include "readerunit/reader_settings.h"

namespace readerunit {

void CheckPrinter(ReaderSettings& settings, int parallelPorts) {
  const std::string& printer = settings.printer;
  if (printer.size() < 4 || printer.compare(0, 3, "LPT") != 0 || printer[3] < '1' ||
      printer[3] > '3' || parallelPorts <= 1)
    return;
  int port = printer[3] - '0';
  if (port > 1 && port <= parallelPorts) textutil::SelectPrinter(port);
  else port = 1;
  settings.printer = "LPT" + std::to_string(port);
}

}  // namespace readerunit
