// Fuzz target: any bytes as a packet file: open it, read its title, load
// its directory and extract every member into an output sink.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/packet_engine.h"
#include "fuzz/scratch_dir.h"

namespace {

const std::string& PacketPath() {
  static const std::string path = (fuzz_support::ScratchDir("packet_reader") / "FUZZ.VSK").string();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(PacketPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  PacketEngine engine;
  engine.OpenPacket(PacketPath());
  if (engine.PacketStatus == 0) {
    TitleRecord title;
    engine.ReadTitle(title);
    engine.PacketStatus = 0;
    OwnedDirectory dir;
    engine.InitDirectory(dir);
    engine.LoadDirectorySorted(dir, nullptr, static_cast<int>(size % 4));
    uint32_t total = 0;
    engine.SetOutputSink([&](const uint8_t* block, size_t length) {
      for (size_t i = 0; i < length; i++) total += block[i];
    });
    for (DirectoryEntry* entry = dir->head; entry != nullptr; entry = entry->next) {
      engine.ExtractMember(*entry, entry->header.fileName.Str());
    }
  }
  engine.ClosePacket();
  return 0;
}
