// Runs the reader unit's start-up and exit procedure and prints the
// settings it started with, for tests that run it under names with and
// without "READ".
#include <cstdio>

#include "console/console.h"
#include "host/exit_chain.h"
#include "readerunit/colour_scheme.h"
#include "readerunit/reader_unit.h"

int main(int, char** argv) {
  auto con = console::Console::ForProgram();
  readerunit::StartReaderUnit(*con, argv[0]);
  const readerunit::ReaderSettings& settings = readerunit::TheReaderSettings();
  std::printf("COLOR=%s\nTEXTEXT=%s\nPRINTER=%s\nBUFFER=%zu\n",
              readerunit::PresetName(settings.scheme).c_str(), settings.textExtension.c_str(),
              settings.printer.c_str(), readerunit::TheReaderUnit().textBuffer.size());
  std::fflush(stdout);
  host::ExitProgram(0);
}
