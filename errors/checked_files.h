// Files the program must not silently fail to open: a table of open files
// looked up by name, at most a limit of them, the least recently used
// closed first; every failure goes to the error box.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "host/dos_file.h"

namespace errors {

constexpr int kDefaultOpenFileLimit = 50;
constexpr size_t kOpenFileNameCapacity = 80;

// The caller's copy of a checked file: it shares the table's handle, so a
// file closed in the table is closed under the caller too (reads then fail
// with an invalid handle instead of touching freed memory).
struct UntypedFile {
  std::shared_ptr<host::DosFile> handle;
  uint16_t recordSize = 128;
};

// Opens the existing file `name` (cut to 80 characters) for reading and
// writing, or reuses its open entry; a failure shows the error box, which
// ends the program.
void CheckedOpenUntyped(std::string_view name, UntypedFile& file, uint16_t recordSize);
// Closes the named file and drops its entry; a name not in the table is ignored.
void CheckedClose(std::string_view name);
// Closes every file of the table, the most recently linked first.
void CloseAllChecked();
void SetOpenFileLimit(int limit);
int CheckedFileCount();

}  // namespace errors
