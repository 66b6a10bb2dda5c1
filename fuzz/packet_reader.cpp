// Fuzz target: any bytes as a packet, read from memory: open it, read its
// title, load its directory and extract every member into an output sink.
#include <cstddef>
#include <cstdint>

#include "engine/packet_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One engine for every input, as a reader keeps one from packet to packet.
  static PacketEngine engine;
  engine.OpenPacketInMemory("FUZZ.VSK", data, size);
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
    engine.SetOutputSink(nullptr);
  }
  engine.ClosePacket();
  return 0;
}
