// Fuzz target: any bytes as READER.INI, loaded as at start-up; every
// setting must come out within its capacity and range.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "console/byte_source.h"
#include "console/console.h"
#include "fuzz/scratch_dir.h"
#include "host/dos_fs.h"
#include "textutil/paths.h"
#include "readerunit/reader_settings.h"

namespace {

namespace fs = std::filesystem;

// A directory of this run's own, made the current one, with HOME there too
// so that nothing outside it is searched.
const fs::path& WorkDir() {
  static const fs::path dir = [] {
    const fs::path d = fuzz_support::ScratchDir("reader_ini");
    fs::create_directories(d / "SUB");
    fs::current_path(d);
    setenv("HOME", d.c_str(), 1);
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = WorkDir();
  {
    std::ofstream out(dir / "READER.INI", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  static console::Console con(
      25, 80, console::KeySource(console::StringBytes(""), console::KeySource::Mode::Script, 0));
  readerunit::ReaderSettings settings;
  readerunit::LoadReaderSettings(settings, con);
  if (settings.textExtension.size() > readerunit::kTextExtensionCapacity ||
      settings.printer.size() > readerunit::kPrinterCapacity || settings.sortOrder < 0 ||
      settings.sortOrder > 3)
    std::abort();
  for (const std::string* directory : {&settings.packetDirectory, &settings.extractDirectory})
    if (*directory != host::CurrentDirectory() && !textutil::IsDirectoryOrDrive(*directory))
      std::abort();
  return 0;
}
