// Naming the file behind a "not found" or "couldn't be read" report.
#include "archiver/failed_item.h"

#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/status_codes.h"
#include "textutil/paths.h"
#include "textutil/strings.h"

namespace vesk {
namespace {

bool HasWildcard(const std::string& item) { return item.find_first_of("*?") != std::string::npos; }

// True when the item names an existing entry whose name no mask can see.
bool ExistsButNot83(const std::string& item) {
  // Only the last path component is judged, so for "long-directory/A.TXT" the name tested is
  // "A.TXT".
  const std::string name = textutil::JustFilename(textutil::ReplaceChar(item, '/', '\\'));
  if (HasWildcard(item) || host::IsDosName(name)) return false;
  uint8_t attributes = 0;
  // The lookup uses the whole item, directories included; the attributes are discarded because
  // only the success of the call matters.
  return host::GetAttributes(item, attributes) == 0;
}

}  // namespace

std::string DescribeFailedFile(const std::string& name, uint16_t error) {
  switch (status::Base(error)) {
    case status::kFileNotFound: return name + ": not found";
    case status::kPathNotFound: return name + ": bad path name";
    case status::kAccessDenied: return name + ": couldn't be read";
    default: return name + ": error " + std::to_string(status::Base(error));
  }
}

std::string DescribeFailedItem(PacketEngine& engine, const std::vector<std::string>& items) {
  const uint16_t kept = engine.PacketStatus;
  std::string text;
  for (const std::string& item : items) {
    // Both lists start empty for each item, so a failing expansion can be pinned on that item
    // alone.
    OwnedMaskList mask, found;
    // A mask that cannot be stored ends the scan with an empty text, so no item is blamed.
    if (!engine.AddMaskExpanded(item, mask)) break;
    engine.ExpandMasks(mask, found);
    if (engine.PacketStatus == 0) continue;
    // An existing "notes.backup" gives "notes.backup: not an 8.3 name"; otherwise the status of
    // the expansion picks the wording.
    text = ExistsButNot83(item) ? item + ": not an 8.3 name" : DescribeFailedFile(item, engine.PacketStatus);
    break;
  }
  engine.PacketStatus = kept;
  return text;
}

}  // namespace vesk
