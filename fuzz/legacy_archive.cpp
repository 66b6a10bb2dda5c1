// Fuzz target: any bytes as a legacy LZH archive: open it, walk its headers
// and extract every member into a private directory, with and without
// stored directories kept.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/legacy_archive.h"
#include "fuzz/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// A directory of this process for the archive and everything extracted.
const fs::path& WorkDir() {
  static const fs::path dir = [] {
    const fs::path d = fuzz_support::ScratchDir("legacy_archive");
    fs::create_directories(d / "OUT");
    fs::current_path(d / "OUT");
    return d;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = WorkDir();
  {
    std::ofstream out(dir / "IN.LZH", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  PacketEngine engine;
  if (size % 2 == 1) engine.OptionsOn(optKeepPaths);
  LegacyArchive reader(engine);
  reader.OpenLegacyPacket((dir / "IN.LZH").string());
  if (engine.PacketStatus == 0) reader.ExtractLegacyFiles("*.*");
  reader.CloseLegacyPacket();
  // Nothing may land beside the output directory.
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename() != "OUT" && entry.path().filename() != "IN.LZH") __builtin_trap();
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(dir / "OUT")) fs::remove_all(entry.path(), ignored);
  return 0;
}
