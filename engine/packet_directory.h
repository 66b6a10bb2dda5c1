// The in-memory member directory: a doubly linked list of member headers in
// file order or in the order of a sort key.
#pragma once
#include <cstdint>

#include "engine/list_owner.h"
#include "engine/packet_format.h"

struct DirectoryEntry {
  DirectoryEntry* next = nullptr;
  DirectoryEntry* prev = nullptr;
  MemberHeader header;
  uint32_t dataPos = 0;  // the member's data; its header starts headerSize + 2 before
  uint8_t selected = 1;
};

struct MemberDirectory {
  DirectoryEntry* head = nullptr;
  DirectoryEntry* tail = nullptr;
  uint16_t count = 0;
};

enum SortKey : int { SortNone = 0, SortByFrom = 1, SortBySubject = 2, SortByDate = 3 };

// True when `a` goes before `b` under `key`: fields compare as byte strings,
// dates as numbers; SortNone puts every entry before, unknown keys none.
bool SortsBefore(const MemberHeader& a, const MemberHeader& b, int key);

// Links a copy of `header` after the tail. False (directory unchanged) when
// the entry cannot be allocated.
bool AppendEntry(MemberDirectory& dir, const MemberHeader& header, uint32_t dataPos);
// As AppendEntry, at the place the key gives; equal keys go before the
// entries already there, so they come out in reverse file order.
bool InsertEntrySorted(MemberDirectory& dir, const MemberHeader& header, uint32_t dataPos, int key);
// Releases every entry and empties the list head.
void FreeDirectory(MemberDirectory& dir);
// A member directory freed when it goes out of scope.
using OwnedDirectory = ListOwner<MemberDirectory, FreeDirectory>;
