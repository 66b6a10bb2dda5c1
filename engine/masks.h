// DOS-style 8.3 file masks in a linked list: parsing, matching member names
// against a selection, and sorting an expanded file list into packet order.
#pragma once
#include <string>
#include <string_view>

#include "engine/list_owner.h"

// One mask or one file: directory as typed (upper case, with its trailing
// backslash, or empty), name (at most 8) and extension without its dot (at most 3).
struct MaskEntry {
  std::string dir;
  std::string name;
  std::string ext;
  MaskEntry* next = nullptr;
};

struct MaskList {
  MaskEntry* head = nullptr;
  MaskEntry* tail = nullptr;
};

// Empties the list head without freeing anything.
void InitMaskList(MaskList& list);
// Releases every entry and empties the head.
void FreeMaskList(MaskList& list);
// A mask list freed when it goes out of scope.
using OwnedMaskList = ListOwner<MaskList, FreeMaskList>;

// The name split as a mask is: directory (through the last "\" or ":"),
// name up to the first ".", extension from that dot (dot included).
struct SplitName {
  std::string dir, name, ext;
};
SplitName SplitMaskName(const std::string& text);
// The same parts as views into `text`, for callers that split many names.
struct SplitNameView {
  std::string_view dir, name, ext;
};
SplitNameView SplitMaskNameView(std::string_view text);

// True when `fileName` matches the entry ("?" also matches a shorter name's padding).
bool MatchMask(const std::string& fileName, const MaskEntry& entry);
// True for an empty list, else when any entry matches.
bool MatchesSelection(const std::string& fileName, const MaskList& list);
// Orders the entries by directory, then name, then extension (contents move, links stay).
void SortFileList(MaskList& files);
