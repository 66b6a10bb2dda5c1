// The reader unit's start-up and exit: the settings (READER.INI only when
// the program's name contains "READ"), the printer check, the clock, the
// text buffer, and the exit procedure that puts everything back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "readerunit/elapsed_clock.h"
#include "readerunit/reader_settings.h"

namespace readerunit {

// The host never runs short of the memory the full buffer takes.
constexpr size_t kTextBufferSize = 64000;
constexpr std::string_view kReaderAdvice = "Print Screen And Notify BRANOK";

struct ReaderUnit {
  console::Console* con = nullptr;
  bool usesSettingsFile = false;  // the program's name holds "READ"
  std::string startDirectory;
  uint16_t startCursor = 0;
  ElapsedClock clock;
  std::vector<uint8_t> textBuffer;  // kTextBufferSize bytes from start-up to exit
  int exitProcedure = 0;
};

ReaderUnit& TheReaderUnit();

// Whether the program named by argument 0 keeps READER.INI: its name (the
// last part, in the capitals DOS reports) holds "READ". Only the name
// counts, so a folder on the way can never make another program use it.
bool UsesSettingsFile(std::string_view argumentZero);

// The start-up, in order: the error box's advice, READER.INI when the name
// holds "READ", the start directory, the text extension's clean-up, the
// printer check, the mono preset on a monochrome display, the clock, the
// text buffer; then the exit procedure goes on the exit chain. `con` must
// outlive the chain: the program ends through host::ExitProgram.
void StartReaderUnit(console::Console& con, std::string_view programName);

}  // namespace readerunit
