// Building member directories from the packet's headers: appended in file
// order or inserted by a sort key, found by number, and released.
#include "engine/packet_directory.h"

#include <new>
#include <string_view>

#include "engine/packet_engine.h"

namespace {

// A failed allocation comes back as null instead of an exception, so callers can return false
// before they touch any link.
DirectoryEntry* MakeEntry(const MemberHeader& header, uint32_t dataPos) {
  DirectoryEntry* entry = new (std::nothrow) DirectoryEntry;
  if (entry != nullptr) {
    entry->header = header;
    entry->dataPos = dataPos;
    entry->selected = 1;
  }
  return entry;
}

}  // namespace

// The comparisons are strict, and SortByDate ignores the time field: two members of the same day
// count as equal.
bool SortsBefore(const MemberHeader& a, const MemberHeader& b, int key) {
  switch (key) {
    case SortNone: return true;
    case SortByFrom: return a.from.View() < b.from.View();
    case SortBySubject: return a.subject.View() < b.subject.View();
    case SortByDate: return a.date < b.date;
    default: return false;
  }
}

bool AppendEntry(MemberDirectory& dir, const MemberHeader& header, uint32_t dataPos) {
  DirectoryEntry* entry = MakeEntry(header, dataPos);
  if (entry == nullptr) return false;
  entry->prev = dir.tail;
  if (dir.tail != nullptr) dir.tail->next = entry;
  else dir.head = entry;
  dir.tail = entry;
  dir.count++;
  return true;
}

// With dates 10 and 30 in the list, 20 stops at 30 and is linked in front of it, while 40 also
// stops at 30, the last entry, and is linked behind it.
bool InsertEntrySorted(MemberDirectory& dir, const MemberHeader& header, uint32_t dataPos, int key) {
  DirectoryEntry* entry = MakeEntry(header, dataPos);
  if (entry == nullptr) return false;
  if (dir.head == nullptr) {
    dir.head = dir.tail = entry;
    dir.count = 1;
    return true;
  }
  // The walk stops on the last entry at the latest, so `at` is never null; the key is compared
  // again below because either condition may have ended the loop.
  DirectoryEntry* at = dir.head;
  while (at->next != nullptr && SortsBefore(at->header, header, key)) at = at->next;
  if (SortsBefore(at->header, header, key)) {
    entry->prev = at;
    entry->next = at->next;
    at->next = entry;
  } else {
    entry->next = at;
    entry->prev = at->prev;
    if (at->prev != nullptr) at->prev->next = entry;
    else dir.head = entry;
    at->prev = entry;
  }
  // The new entry may now be the last one, so the tail is found again from the head; each
  // insertion therefore walks the whole list.
  DirectoryEntry* last = dir.head;
  while (last->next != nullptr) last = last->next;
  dir.tail = last;
  dir.count++;
  return true;
}

void FreeDirectory(MemberDirectory& dir) {
  for (DirectoryEntry* entry = dir.head; entry != nullptr;) {
    // The link is read before the delete, since the entry is gone afterwards.
    DirectoryEntry* next = entry->next;
    delete entry;
    entry = next;
  }
  dir = MemberDirectory{};
}

// Nothing is released here, so a filled directory must go through FreeDirectory first. Loading
// needs the zero status, as it returns at once on any other.
void PacketEngine::InitDirectory(MemberDirectory& dir) {
  dir = MemberDirectory{};
  PacketStatus = 0;
}

void PacketEngine::LoadDirectory(MemberDirectory& dir, const MaskList* selection) {
  LoadDirectorySorted(dir, selection, SortNone);
}

void PacketEngine::LoadDirectorySorted(MemberDirectory& dir, const MaskList* selection, int key) {
  if (PacketStatus != 0) return;
  if (OpenNoticeHook) OpenNoticeHook(PacketName);
  NextHeaderPos = FirstHeaderPos;
  const MaskList everything;
  MemberHeader header;
  uint32_t dataPos = 0;
  while (PacketStatus == 0 && ReadMemberHeader(header, dataPos)) {
    if (!MatchesSelection(header.fileName.Str(), selection != nullptr ? *selection : everything)) continue;
    // The count is 16-bit; a packet claiming more members than it can count is refused.
    const bool added = dir.count < UINT16_MAX &&
                       (key == SortNone ? AppendEntry(dir, header, dataPos)
                                        : InsertEntrySorted(dir, header, dataPos, key));
    // A full count and a failed allocation both end the walk with this status; the entries linked
    // so far stay in `dir` for the caller to free.
    if (!added) PacketStatus = status::kOutOfMemory;
  }
  if (PacketStatus == 0 && dir.count == 0) PacketStatus = status::kNoMatchingMember;
}

// Numbers start at 1 in file order. Past the last member the result is false with PacketStatus
// still 0, and `header` may have been overwritten by the members read on the way.
bool PacketEngine::FindMemberByNumber(int number, MemberHeader& header) {
  if (PacketStatus != 0) return false;
  NextHeaderPos = FirstHeaderPos;
  uint32_t dataPos = 0;
  for (int i = 1; PacketStatus == 0 && ReadMemberHeader(header, dataPos); i++)
    if (i == number) return true;
  return false;
}
