// Walks a directory tree on the host file system without following links or
// leaving the file system, and lists every directory in DOS form.
#include "textutil/directory_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "host/dos_path.h"
#include "host/name_case.h"
#include "textutil/paths.h"

namespace textutil {
namespace {

struct PendingDirectory {
  std::string hostPath;
  std::string dosPath;  // ends in "\"
};

bool ShouldSkip(const std::string& name, std::string_view skipName) {
  return !skipName.empty() && host::AsciiUpper(name).find(host::AsciiUpper(skipName)) != std::string::npos;
}

// Subdirectories of `parent` on device `device`, in directory order.
std::vector<PendingDirectory> Subdirectories(const PendingDirectory& parent, dev_t device, std::string_view skipName) {
  std::vector<PendingDirectory> found;
  DIR* dir = opendir(parent.hostPath.c_str());
  if (dir == nullptr) return found;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    // A host name holding "\" cannot be written as a DOS path component.
    if (name == "." || name == ".." || name.find('\\') != std::string::npos || ShouldSkip(name, skipName)) continue;
    std::string hostPath = parent.hostPath + (parent.hostPath.back() == '/' ? "" : "/") + name;
    struct stat status;
    if (lstat(hostPath.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_dev != device) continue;
    found.push_back({hostPath, parent.dosPath + name + "\\"});
  }
  closedir(dir);
  return found;
}

bool IsReadable(const std::string& hostPath) {
  DIR* dir = opendir(hostPath.c_str());
  if (dir == nullptr) return false;
  closedir(dir);
  return true;
}

}  // namespace

void CollectDirectories(std::string_view root, SortedList<std::string>& list, std::string_view skipName) {
  // A drive letter names no directory here; expanding it would walk the root.
  if (host::HasDriveLetter(std::string(root))) return;
  std::string dosRoot = AddBackslash(host::FullPath(std::string(root)));
  std::string hostRoot;
  struct stat status;
  if (host::HostPath(dosRoot, hostRoot) != status::kOk || stat(hostRoot.c_str(), &status) != 0 ||
      !S_ISDIR(status.st_mode) || !IsReadable(hostRoot))
    return;

  std::vector<std::string> collected;
  std::vector<PendingDirectory> pending{{hostRoot, dosRoot}};
  while (!pending.empty()) {
    PendingDirectory next = std::move(pending.back());
    pending.pop_back();
    if (!IsReadable(next.hostPath)) continue;
    collected.push_back(next.dosPath);
    for (PendingDirectory& child : Subdirectories(next, status.st_dev, skipName)) pending.push_back(std::move(child));
  }

  // Sorting first keeps the insertions linear for the usual empty list.
  std::sort(collected.begin(), collected.end());
  for (const std::string& path : collected) {
    InsertMode mode = list.Empty() || list.CompareItems(list.Tail(), path) <= 0 ? InsertMode::End : InsertMode::Sorted;
    if (!list.Insert(path, mode)) return;
  }
}

}  // namespace textutil
