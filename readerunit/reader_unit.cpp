// The reader unit's start-up and its exit procedure.
#include "readerunit/reader_unit.h"

#include "console/attributes.h"
#include "console/cursor.h"
#include "console/window_stack.h"
#include "errors/checked_files.h"
#include "errors/error_context.h"
#include "host/dos_fs.h"
#include "host/exit_chain.h"
#include "host/printer_port.h"
#include "textutil/cp437_case.h"
#include "textutil/strings.h"

namespace readerunit {
namespace {

// Brackets a program's run: StartReaderUnit records the cursor shape and the start directory in
// one shared ReaderUnit, prepares the settings and registers ExitReaderUnit, which restores both.
// Whether READER.INI is read at the start and written at the end hangs on one flag, taken from the
// program's name.
void ExitReaderUnit() {
  ReaderUnit& unit = TheReaderUnit();
  if (unit.con) console::CloseAllWindows(*unit.con);
  errors::CloseAllChecked();
  if (unit.usesSettingsFile) SaveReaderSettings(TheReaderSettings());
  unit.textBuffer.clear();
  unit.textBuffer.shrink_to_fit();
  if (unit.con) console::RestoreCursorShape(*unit.con, unit.startCursor);
  host::ChangeDirectory(unit.startDirectory);
  unit.con = nullptr;
}

}  // namespace

ReaderUnit& TheReaderUnit() {
  static ReaderUnit unit;
  return unit;
}

bool UsesSettingsFile(std::string_view argumentZero) {
  const size_t slash = argumentZero.find_last_of('/');
  // "bin/vreader" gives VREADER and true; "read/update" gives UPDATE and false.
  const std::string name = textutil::UpperStr(slash == std::string_view::npos ? argumentZero : argumentZero.substr(slash + 1));
  return name.find("READ") != std::string::npos;
}

void StartReaderUnit(console::Console& con, std::string_view programName) {
  ReaderUnit& unit = TheReaderUnit();
  ReaderSettings& settings = TheReaderSettings();
  unit.con = &con;
  errors::SetAdviceText(kReaderAdvice);
  unit.startCursor = console::SaveCursorShape(con);
  unit.usesSettingsFile = UsesSettingsFile(programName);
  if (unit.usesSettingsFile) LoadReaderSettings(settings, con);
  unit.startDirectory = host::CurrentDirectory();
  // Loading may replace the extension and the printer, so both are tidied only afterwards: "*.PAS"
  // becomes "PAS".
  settings.textExtension = textutil::RemoveChars(settings.textExtension, "*.");
  CheckPrinter(settings, host::ParallelPortCount());
  // Needed even after loading: when no READER.INI is found, the scheme is still the light gray
  // default.
  if (console::IsMonochrome(con)) settings.scheme = PresetColours(ColourPreset::Mono);
  StartClock(unit.clock, 0);
  unit.textBuffer.assign(kTextBufferSize, 0);
  // Registered last, so the exit procedure finds the cursor and directory it restores already
  // recorded.
  unit.exitProcedure = host::AddExitProcedure(ExitReaderUnit);
}

}  // namespace readerunit
