// Opening a legacy LZH archive, walking its level-0 headers, building its
// member list and extracting members to files through the engine's decoder.
#include "engine/legacy_archive.h"

#include <algorithm>
#include <new>

#include "engine/member_extract.h"
#include "host/dos_fs.h"
#include "textutil/capacities.h"

using namespace level0;

void FreeLegacyDirectory(LegacyDirectory& dir) {
  for (LegacyEntry* entry = dir.head; entry != nullptr;) {
    LegacyEntry* next = entry->next;
    delete entry;
    entry = next;
  }
  dir = LegacyDirectory{};
}

std::string LegacyOutputName(const std::string& storedName, bool keepPaths) {
  std::string name = storedName;
  std::replace(name.begin(), name.end(), '/', '\\');
  if (keepPaths) return name;
  const size_t last = name.find_last_of("\\:");
  return last == std::string::npos ? name : name.substr(last + 1);
}

void LegacyArchive::OpenLegacyPacket(const std::string& name) {
  CloseLegacyPacket();
  name_ = textutil::CutTo(name, textutil::kPathCapacity);
  engine_.PacketStatus = file_.Open(name_, host::OpenMode::ReadOnly);
  if (engine_.PacketStatus != 0) return;
  uint8_t lead[kSearchBytes];
  size_t got = 0;
  engine_.PacketStatus = file_.Read(lead, sizeof lead, got);
  if (engine_.PacketStatus != 0) return;
  // The method identifier "-l?x-" sits two bytes into the first header.
  for (size_t i = 2; i + 5 < got; i++) {
    if (lead[i] == '-' && lead[i + 1] == 'l' && lead[i + 4] == '-') {
      firstHeaderPos_ = static_cast<uint32_t>(i - 2);
      cursor_ = firstHeaderPos_;
      return;
    }
  }
  engine_.PacketStatus = status::kNotAPacket;
}

void LegacyArchive::CloseLegacyPacket() {
  if (file_.IsOpen()) file_.Close();
}

bool LegacyArchive::ReadLegacyHeader(Level0Header& header, uint32_t& dataPos) {
  engine_.PacketStatus = 0;
  // Size byte, checksum, the fixed fields, the longest name a size byte
  // allows and the CRC-16.
  uint8_t bytes[kFixedHeaderBytes + 255 + 2];
  size_t got = 0;
  engine_.PacketStatus = file_.ReadAt(cursor_, bytes, kFixedHeaderBytes, got);
  if (engine_.PacketStatus != 0) return false;
  if (got >= 1 && bytes[off::kHeaderSize] == kEndByte) return false;
  if (got < kFixedHeaderBytes) {
    engine_.PacketStatus = status::kDiskReadError;
    return false;
  }
  if (bytes[off::kMethod] != '-' || bytes[off::kMethod + 4] != '-') {
    engine_.PacketStatus = status::kBadFormat;
    return false;
  }
  const size_t nameLength = bytes[off::kNameLength];
  size_t rest = 0;
  engine_.PacketStatus = file_.ReadAt(cursor_ + kFixedHeaderBytes, bytes + kFixedHeaderBytes, nameLength + 2, rest);
  if (engine_.PacketStatus != 0) return false;
  if (rest < nameLength + 2) {
    engine_.PacketStatus = status::kDiskReadError;
    return false;
  }

  header = DecodeLevel0Header(bytes);

  const int64_t data = cursor_ + static_cast<int64_t>(kHeaderOverhead + nameLength);
  cursor_ = data + header.packedSize;
  // A name the record cannot hold would be cut into another name; data
  // positions past 32 bits cannot be members of an archive this reader knows.
  if (Level0Checksum(bytes, nameLength) != header.headerChecksum || nameLength > decltype(header.fileName)::kCapacity ||
      data > UINT32_MAX) {
    engine_.PacketStatus = status::kBadFormat;
    return false;
  }
  dataPos = static_cast<uint32_t>(data);
  return true;
}

void LegacyArchive::LoadLegacyDirectory(LegacyDirectory& dir, const MaskList* selection) {
  cursor_ = firstHeaderPos_;
  const MaskList everything;
  Level0Header header;
  uint32_t dataPos = 0;
  while (ReadLegacyHeader(header, dataPos)) {
    if (!MatchesSelection(header.fileName.Str(), selection != nullptr ? *selection : everything)) continue;
    LegacyEntry* entry = dir.count < UINT16_MAX ? new (std::nothrow) LegacyEntry : nullptr;
    if (entry == nullptr) {
      engine_.PacketStatus = status::kOutOfMemory;
      return;
    }
    entry->header = header;
    entry->dataPos = dataPos;
    if (dir.tail != nullptr) dir.tail->next = entry;
    else dir.head = entry;
    dir.tail = entry;
    dir.count++;
  }
  if (engine_.PacketStatus == 0 && dir.count == 0) engine_.PacketStatus = status::kNoMatchingMember;
}

void LegacyArchive::ExtractLegacyMember(const LegacyEntry& entry, const std::string& outputName) {
  // Stored names are outside data: whatever remains of one must name a file
  // below the current directory, and never the archive being read.
  if (!StaysInCurrentDirectory(outputName) || outputName == "." || host::IsSameFile(outputName, name_)) {
    engine_.PacketStatus = status::kCannotCreateOutput;
    return;
  }
  const ExtractRequest request = ExtractRequestFor(entry.header, entry.dataPos);
  // Always to a file: a sink the program installed for packet members is
  // set aside for the call.
  OutputSinkFn sink = std::move(engine_.OutputSink);
  engine_.OutputSink = nullptr;
  engine_.ExtractFrom(file_, request, outputName);
  engine_.OutputSink = std::move(sink);
}

void LegacyArchive::ExtractLegacyFiles(const std::string& mask) {
  engine_.OptionsOff(optCompressing + optDeleting);
  OwnedMaskList selection;
  if (!engine_.AddMaskExpanded(mask, selection)) {
    engine_.PacketStatus = status::kOutOfMemory;
    return;
  }
  OwnedLegacyDirectory dir;
  engine_.PacketStatus = 0;
  LoadLegacyDirectory(dir, &selection.Get());
  const bool keepPaths = engine_.OptionsAreOn(optKeepPaths);
  for (const LegacyEntry* entry = dir->head; entry != nullptr && engine_.PacketStatus == 0; entry = entry->next) {
    if (entry->selected) ExtractLegacyMember(*entry, LegacyOutputName(entry->header.fileName.Str(), keepPaths));
  }
}
