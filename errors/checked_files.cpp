// The open-file table: a list with the most recently linked entry in front,
// a use counter that stamps each open request, and one spare entry for when
// memory runs short.
#include "errors/checked_files.h"

#include <algorithm>
#include <list>
#include <new>
#include <string>

#include "errors/error_box.h"
#include "errors/error_context.h"
#include "host/dos_path.h"
#include "textutil/capacities.h"

namespace errors {
namespace {

struct OpenFileEntry {
  std::string name;
  uint64_t stamp = 0;
  std::shared_ptr<host::DosFile> file;
  bool spare = false;
};

struct OpenFileTable {
  std::list<OpenFileEntry> entries;
  std::list<OpenFileEntry> spare;  // holds the spare entry while it is not in use
  int limit = kDefaultOpenFileLimit;
  uint64_t useCounter = 0;

  OpenFileTable() {
    spare.push_back(OpenFileEntry{"", 0, std::make_shared<host::DosFile>(), true});
  }
};

OpenFileTable& Table() {
  static OpenFileTable table;
  return table;
}

std::list<OpenFileEntry>::iterator Find(std::string_view name) {
  auto& entries = Table().entries;
  return std::find_if(entries.begin(), entries.end(),
                      [&](const OpenFileEntry& e) { return e.name == name; });
}

void CloseLeastRecentlyUsed() {
  auto& entries = Table().entries;
  if (entries.empty()) return;
  auto oldest = std::min_element(
      entries.begin(), entries.end(),
      [](const OpenFileEntry& a, const OpenFileEntry& b) { return a.stamp < b.stamp; });
  CheckedClose(std::string(oldest->name));
}

bool TryLinkNewEntry() {
  try {
    Table().entries.push_front(OpenFileEntry{"", 0, std::make_shared<host::DosFile>(), false});
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// A new entry at the front of the list; short of memory, the spare one with
// an empty table, or room made by closing the least recently used file.
// Failing even then is the heap error of the run-time.
void LinkEntry() {
  OpenFileTable& table = Table();
  if (int(table.entries.size()) >= table.limit) CloseLeastRecentlyUsed();
  if (TryLinkNewEntry()) return;
  if (table.entries.empty() && !table.spare.empty()) {
    table.entries.splice(table.entries.begin(), table.spare);
    return;
  }
  CloseLeastRecentlyUsed();
  table.entries.push_front(OpenFileEntry{"", 0, std::make_shared<host::DosFile>(), false});
}

}  // namespace

void CheckedOpenUntyped(std::string_view name, UntypedFile& file, uint16_t recordSize) {
  OpenFileTable& table = Table();
  const std::string cut = textutil::CutTo(name, kOpenFileNameCapacity);
  auto entry = Find(cut);
  if (entry == table.entries.end()) {
    LinkEntry();
    // The new entry is held apart until its file is open: an end through the
    // error box then finds no entry of a file that never opened to close.
    std::list<OpenFileEntry> opening;
    opening.splice(opening.begin(), table.entries, table.entries.begin());
    SetErrorContext("OpenUntypefile - " + host::ShownPath(cut), AdviceText(), false);
    while (host::DosError error = opening.front().file->Open(cut, host::OpenMode::ReadWrite)) {
      ErrorUnit().lastStatus = error;
      ShowErrorBox(TheErrorContext());
    }
    opening.front().name = cut;
    table.entries.splice(table.entries.begin(), opening);
    entry = table.entries.begin();
  }
  entry->stamp = ++table.useCounter;
  file.handle = entry->file;
  file.recordSize = recordSize;
}

void CheckedClose(std::string_view name) {
  OpenFileTable& table = Table();
  const std::string cut = textutil::CutTo(name, kOpenFileNameCapacity);
  SetErrorContext("Closefile - " + host::ShownPath(cut), AdviceText(), false);
  auto entry = Find(cut);
  if (entry == table.entries.end()) return;
  while (host::DosError error = entry->file->Close()) {
    ErrorUnit().lastStatus = error;
    ShowErrorBox(TheErrorContext());
  }
  if (entry->spare) {
    entry->name.clear();
    table.spare.splice(table.spare.begin(), table.entries, entry);
  } else {
    table.entries.erase(entry);
  }
}

void CloseAllChecked() {
  auto& entries = Table().entries;
  while (!entries.empty()) CheckedClose(std::string(entries.front().name));
}

void SetOpenFileLimit(int limit) { Table().limit = std::max(1, limit); }

int CheckedFileCount() { return int(Table().entries.size()); }

}  // namespace errors
