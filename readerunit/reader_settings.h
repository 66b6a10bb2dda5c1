// The reader unit's settings: colours, the 43/50-line switch, sort order,
// text extension, printer, directories and flags, with their defaults, and
// READER.INI, the file that keeps them.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "readerunit/colour_scheme.h"

namespace readerunit {

constexpr size_t kTextExtensionCapacity = 8;
constexpr size_t kPrinterCapacity = 4;
constexpr std::string_view kSettingsFileName = "READER.INI";
constexpr std::array<std::string_view, 4> kSortOrderNames = {"NUMBER", "FROM", "SUBJECT", "DATE"};

struct ReaderSettings {
  ColourScheme scheme = PresetColours(ColourPreset::LightGray);
  // The terminal has no text modes: the switch is kept and written back.
  bool lines43 = false;
  int sortOrder = 0;
  std::string textExtension = "PAS";
  std::string printer = "LPT1";
  std::string packetDirectory;   // the current directory at start-up
  std::string extractDirectory;  // the current directory at start-up
  bool additions = true;
  bool externalUnzip = false;    // read, never used, never written
  std::string settingsFileName{kSettingsFileName};
};

ReaderSettings& TheReaderSettings();

// One line of the file: comments and sections removed, then key=value.
void ApplySettingsLine(ReaderSettings& settings, const console::Console& con,
                       std::string_view line);
// Finds READER.INI (showing the search notice on the bottom row) and reads
// it; without one, the packet directory is searched for.
void LoadReaderSettings(ReaderSettings& settings, console::Console& con);
// LPT2 or LPT3 selects that port when the machine has it and more than one
// port; the printer text then names the port in use (LPT1 when none was selected).
void CheckPrinter(ReaderSettings& settings, int parallelPorts);
// Writes the eight lines of READER.INI; a file that cannot be made is not written.
void SaveReaderSettings(ReaderSettings& settings);

}  // namespace readerunit
