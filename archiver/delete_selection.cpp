// Turning the items of /D into the names of the members to delete.
#include "archiver/delete_selection.h"

#include <algorithm>

#include "archiver/stop.h"
#include "host/status_codes.h"
#include "textutil/paths.h"
#include "textutil/strings.h"

namespace vesk {
namespace {

constexpr int32_t kMaxMemberNumber = 32767;

// An item without extension made only of decimal digits, 0 to 32767, is a
// member number, however many leading zeros it has.
bool MemberNumber(const std::string& item, int& number) {
  if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos) return false;
  const size_t digits = std::min(item.find_first_not_of('0'), item.size());
  const std::string value = item.substr(digits);
  if (value.size() > 5 || (!value.empty() && std::stoi(value) > kMaxMemberNumber)) return false;
  number = value.empty() ? 0 : std::stoi(value);
  return true;
}

}  // namespace

void SelectMembersForDelete(RunState& run) {
  PacketEngine& engine = run.engine;
  if (run.Items.empty()) {
    engine.PacketStatus = status::kEmptySelection;
    return;
  }
  if (engine.PacketStatus != 0) return;
  OwnedMaskList names;
  for (const std::string& item : run.Items) {
    int number = 0;
    MemberHeader header;
    bool stored = true;
    if (MemberNumber(item, number)) {
      // A number without a member is dropped without a message.
      if (engine.FindMemberByNumber(number, header)) stored = engine.AddMaskPlain(header.fileName.Str(), names);
    } else {
      stored = engine.AddMaskExpanded(textutil::JustFilename(textutil::ReplaceChar(item, '/', '\\')), names);
    }
    if (!stored) StopRun(run, "Insufficient memory");
  }
  run.Selection = std::move(names);
  if (!run.Selection->head) engine.PacketStatus = status::kEmptySelection;
}

}  // namespace vesk
