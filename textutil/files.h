// File helpers by name over the host layer: existence, delete, rename,
// size and attributes, and clearing or deleting the files of a directory.
#pragma once
#include <cstdint>
#include <string_view>

#include "host/dos_error.h"

namespace textutil {

// An existing file: not a directory or a volume label; an empty name is none.
bool FileExists(std::string_view name);
bool DeleteFile(std::string_view name);  // true when it existed and was deleted

using status::kRenameTargetExists;
struct RenameResult {
  bool ok = false;
  host::DosError code = 0;
};
RenameResult RenameFile(std::string_view from, std::string_view to);

int64_t FileSize(std::string_view name);  // 0 when it does not exist
host::DosError SetAttributes(std::string_view name, uint8_t attributes);
// Sets attribute 0x20 (archive only) on every file of `dir`.
host::DosError ClearAttributesIn(std::string_view dir);
// Deletes every file matching the mask in the mask's directory; the current
// directory is left as it was. Returns the first failure, 0 otherwise.
host::DosError DeleteAllIn(std::string_view mask);

}  // namespace textutil
