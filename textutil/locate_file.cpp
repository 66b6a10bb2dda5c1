// Finding a file by name: as given, in the current directory, along PATH,
// then anywhere under the home directory.
#include <string>

#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/dos_search.h"
#include "host/environment.h"
#include "textutil/directory_walk.h"
#include "textutil/files.h"
#include "textutil/paths.h"

namespace textutil {
namespace {

// Directories of this name are the archiver's scratch space, never a home for files.
constexpr std::string_view kWorkDirectoryName = "$$FM$$";

// The full path of the first file `candidate` names (wildcards allowed in
// its last part), or empty.
std::string FoundFile(const std::string& candidate) {
  if (JustFilename(candidate).find_first_of("?*") != std::string::npos) {
    host::DirectorySearch search;
    host::SearchRec found;
    constexpr uint8_t kFiles = host::attr::kReadOnly | host::attr::kHidden | host::attr::kSystem | host::attr::kArchive;
    for (host::DosError error = search.First(candidate, kFiles, found); error == status::kOk;
         error = search.Next(found))
      if ((found.attributes & host::attr::kDirectory) == 0)
        return JustDirectory(host::FullPath(candidate)) + found.name;
    return "";
  }
  if (!FileExists(candidate)) return "";
  std::string hostPath;
  if (host::HostPath(candidate, hostPath) != status::kOk) return "";
  return host::DosPathFromHost(hostPath);
}

// An empty PATH entry is the current directory, already searched.
std::string FoundAlongPath(const std::string& name) {
  for (const std::string& directory : host::PathDirectories()) {
    if (directory.empty()) continue;
    std::string found = FoundFile(AddBackslash(host::DosPathFromHost(directory)) + name);
    if (!found.empty()) return found;
  }
  return "";
}

std::string FoundUnderHome(const std::string& name) {
  std::string home = host::GetEnvironment("HOME");
  if (home.empty()) return "";
  SortedList<std::string> directories(CompareKind::String);
  CollectDirectories(host::DosPathFromHost(home), directories, kWorkDirectoryName);
  for (const std::string& directory : directories) {
    std::string found = FoundFile(directory + name);
    if (!found.empty()) return found;
  }
  return "";
}

}  // namespace

// PATH and the home directory are searched for a plain name only; a name
// with a directory part names one place.
std::string LocateFile(std::string_view name) {
  if (name.empty()) return "";
  std::string text(name);
  std::string found = FoundFile(host::HasDriveLetter(text) ? text : host::FullPath(text));
  if (found.empty()) found = FoundFile(".\\" + text);
  if (!found.empty() || text.find_first_of("\\/:") != std::string::npos) return found;
  found = FoundAlongPath(text);
  return found.empty() ? FoundUnderHome(text) : found;
}

}  // namespace textutil
