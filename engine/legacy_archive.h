// The reader of LZH level-0 archives that wrap old packets: its own file and
// header walk beside the open packet, extracting members to files.
#pragma once
#include <cstdint>
#include <string>

#include "engine/list_owner.h"
#include "engine/lzh_level0.h"
#include "engine/masks.h"
#include "engine/packet_engine.h"
#include "host/dos_file.h"

struct LegacyEntry {
  LegacyEntry* next = nullptr;
  Level0Header header;
  uint32_t dataPos = 0;
  uint8_t selected = 1;
};

struct LegacyDirectory {
  LegacyEntry* head = nullptr;
  LegacyEntry* tail = nullptr;
  uint16_t count = 0;
};

void FreeLegacyDirectory(LegacyDirectory& dir);
// A legacy directory freed when it goes out of scope.
using OwnedLegacyDirectory = ListOwner<LegacyDirectory, FreeLegacyDirectory>;

// The name a member is extracted under: "/" read as "\", and without
// optKeepPaths only the last component.
std::string LegacyOutputName(const std::string& storedName, bool keepPaths);

// One open legacy archive. Status, options and hooks are the engine's; the
// file and cursor are its own, so a packet can stay open beside it.
class LegacyArchive {
 public:
  explicit LegacyArchive(PacketEngine& engine) : engine_(engine) {}

  void OpenLegacyPacket(const std::string& name);
  void CloseLegacyPacket();
  // The header at the cursor; false at the end byte (status 0) or on error.
  bool ReadLegacyHeader(Level0Header& header, uint32_t& dataPos);
  void LoadLegacyDirectory(LegacyDirectory& dir, const MaskList* selection);
  void ExtractLegacyMember(const LegacyEntry& entry, const std::string& outputName);
  void ExtractLegacyFiles(const std::string& mask);

  const std::string& LegacyName() const { return name_; }

 private:
  PacketEngine& engine_;
  host::DosFile file_;
  std::string name_;
  uint32_t firstHeaderPos_ = 0;
  int64_t cursor_ = 0;  // 64-bit so that a huge packed size cannot wrap it back
};
