// File helpers by name: existence, delete, rename, size and attributes, and
// the per-directory clear and delete used on work directories.
//
// Names are passed on whole, never cut to a capacity: a cut path can name
// another, existing file.
#include "textutil/files.h"

#include <string>

#include "host/dos_fs.h"
#include "host/dos_search.h"
#include "textutil/paths.h"

namespace textutil {
namespace {

// Files of every kind a directory search can show, directories excepted.
constexpr uint8_t kAllFiles = host::attr::kReadOnly | host::attr::kHidden | host::attr::kSystem | host::attr::kArchive;

// Runs `action` on the full name of every file matching `mask`; the first
// failure is returned, the remaining files are still visited. No match is 0.
template <typename Action>
host::DosError ForEachFile(const std::string& mask, Action action) {
  std::string directory = JustDirectory(mask);
  host::DirectorySearch search;
  host::SearchRec found;
  host::DosError error = search.First(mask, kAllFiles, found);
  if (error == status::kNoMoreFiles || error == status::kFileNotFound) return status::kOk;
  host::DosError first = error;
  while (error == status::kOk) {
    if ((found.attributes & host::attr::kDirectory) == 0) {
      host::DosError failure = action(directory + found.name);
      if (first == status::kOk) first = failure;
    }
    error = search.Next(found);
  }
  return first;
}

}  // namespace

bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  uint8_t attributes = 0;
  if (host::GetAttributes(std::string(name), attributes) != status::kOk) return false;
  return (attributes & (host::attr::kDirectory | host::attr::kVolumeLabel)) == 0;
}

bool DeleteFile(std::string_view name) { return FileExists(name) && host::EraseFile(std::string(name)) == status::kOk; }

RenameResult RenameFile(std::string_view from, std::string_view to) {
  uint8_t attributes = 0;
  if (host::GetAttributes(std::string(to), attributes) == status::kOk) return {false, kRenameTargetExists};
  host::DosError code = host::RenameFile(std::string(from), std::string(to));
  return {code == status::kOk, code};
}

int64_t FileSize(std::string_view name) {
  int64_t size = 0;
  if (!FileExists(name) || host::GetFileSize(std::string(name), size) != status::kOk) return 0;
  return size;
}

host::DosError SetAttributes(std::string_view name, uint8_t attributes) {
  return host::SetAttributes(std::string(name), attributes);
}

host::DosError ClearAttributesIn(std::string_view dir) {
  return ForEachFile(AddBackslash(dir) + "*.*",
                     [](const std::string& file) { return host::SetAttributes(file, host::attr::kArchive); });
}

host::DosError DeleteAllIn(std::string_view mask) {
  return ForEachFile(std::string(mask), [](const std::string& file) { return host::EraseFile(file); });
}

}  // namespace textutil
