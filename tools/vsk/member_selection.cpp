// Member selection by number, name or mask, with the engine's mask rules
// (names and masks compared in capitals, "*" widened to "?").
#include "tools/vsk/member_selection.h"

#include <cctype>

#include "engine/masks.h"
#include "engine/packet_engine.h"

namespace vsk {
namespace {

// Each item is tried against the whole walk and sets a flag for every member it hits. A second
// pass then gathers the flagged members, which gives packet order and keeps duplicates out. The
// returned pointers point into walk.members, so the walk must outlive them unchanged.
bool IsMemberNumber(const std::string& item) {
  if (item.empty() || item.size() > 5) return false;
  for (const char c : item)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

bool Selects(PacketEngine& engine, const std::string& item, const WalkedMember& member) {
  // One to five digits are taken as a number and not tried as a name, so "007" selects member 7;
  // the length limit keeps std::stoi in range.
  if (IsMemberNumber(item)) return std::stoi(item) == member.number;
  OwnedMaskList mask;
  engine.AddMaskExpanded(item, mask);
  return MatchesSelection(member.header.fileName.Str(), mask) && mask->head != nullptr;
}

}  // namespace

std::vector<const WalkedMember*> SelectMembers(const PacketWalk& walk, const std::vector<std::string>& items,
                                               std::vector<std::string>& unmatched) {
  std::vector<const WalkedMember*> chosen;
  std::vector<bool> taken(walk.members.size(), items.empty());
  PacketEngine masks;
  for (const std::string& item : items) {
    bool any = false;
    for (size_t i = 0; i < walk.members.size(); ++i)
      if (Selects(masks, item, walk.members[i])) taken[i] = any = true;
    if (!any) unmatched.push_back(item);
  }
  for (size_t i = 0; i < walk.members.size(); ++i)
    if (taken[i]) chosen.push_back(&walk.members[i]);
  return chosen;
}

}  // namespace vsk
