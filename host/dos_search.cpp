// The DOS directory search over a host directory: 8.3 names only, DOS
// attribute-mask rules, "." and ".." in subdirectories.
#include "host/dos_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/dos_time.h"
#include "host/file_status.h"
#include "host/name_case.h"

namespace host {
namespace {

// DOS reports an entry with hidden, system or directory attributes only when
// the mask asks for each of them; plain files always. A mask of exactly the
// volume-label bit asks for the label alone, and this host has none.
bool AttributesWanted(uint8_t attributes, uint8_t attributeMask) {
  if (attributeMask == attr::kVolumeLabel) return false;
  uint8_t special = attributes & (attr::kHidden | attr::kSystem | attr::kDirectory);
  return (special & ~attributeMask) == 0;
}

SearchRec RecordFor(const struct stat& info, const std::string& hostName, const std::string& dosName) {
  SearchRec record;
  record.attributes = AttributesFromStatus(info, hostName);
  record.packedTime = PackedFromUnix(info.st_mtime);
  record.size = S_ISDIR(info.st_mode) ? 0 : info.st_size;
  record.name = dosName;
  return record;
}

// Order: "." and ".." first, as a DOS directory lists them; then by name.
bool SearchOrder(const SearchRec& a, const SearchRec& b) {
  bool aDots = a.name == "." || a.name == "..";
  bool bDots = b.name == "." || b.name == "..";
  if (aDots != bDots) return aDots;
  return a.name < b.name;
}

}  // namespace

DosError DirectorySearch::First(const std::string& dosMask, uint8_t attributeMask, SearchRec& found) {
  matches_.clear();
  next_ = 0;
  if (HasDriveLetter(dosMask)) return status::kInvalidDrive;
  size_t split = dosMask.find_last_of("\\/");
  std::string directory = split == std::string::npos ? "" : dosMask.substr(0, split + 1);
  std::string nameMask = split == std::string::npos ? dosMask : dosMask.substr(split + 1);
  std::string hostDirectory;
  if (DosError error = HostPath(directory, hostDirectory)) return error;
  const std::string openPath = hostDirectory.empty() ? std::string(".") : hostDirectory;

  int dirFd = open(openPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return DosErrorFromErrno(errno, Operation::Directory);
  DIR* dir = fdopendir(dirFd);
  if (dir == nullptr) {
    close(dirFd);
    return DosErrorFromErrno(errno, Operation::Directory);
  }
  struct stat dirStatus, rootStatus;
  bool isRoot = fstat(dirFd, &dirStatus) == 0 && stat("/", &rootStatus) == 0 &&
                dirStatus.st_dev == rootStatus.st_dev && dirStatus.st_ino == rootStatus.st_ino;

  // Host names that differ only in case report the same DOS name; the one
  // kept is the one that name resolves to.
  std::map<std::string, std::string> chosen;  // DOS name -> host name
  while (dirent* entry = readdir(dir)) {
    std::string hostName = entry->d_name;
    bool dots = hostName == "." || hostName == "..";
    if (dots ? isRoot : !IsDosName(hostName)) continue;
    std::string dosName = AsciiUpper(hostName);
    if (!MatchesDosMask(dosName, nameMask)) continue;
    auto [it, inserted] = chosen.emplace(dosName, hostName);
    if (!inserted && PreferredSpelling(hostName, it->second)) it->second = hostName;
  }
  for (const auto& [dosName, hostName] : chosen) {
    struct stat info;
    // Broken links, devices, FIFOs and sockets are no DOS files.
    if (fstatat(dirFd, hostName.c_str(), &info, 0) != 0) continue;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
    SearchRec record = RecordFor(info, hostName, dosName);
    if (AttributesWanted(record.attributes, attributeMask)) matches_.push_back(record);
  }
  closedir(dir);
  std::sort(matches_.begin(), matches_.end(), SearchOrder);
  return Next(found);
}

DosError DirectorySearch::Next(SearchRec& found) {
  if (next_ >= matches_.size()) return status::kNoMoreFiles;
  found = matches_[next_++];
  return status::kOk;
}

}  // namespace host
