// DOS attributes from a host file's status: directory from the type,
// read-only from the owner's write bit, hidden from a leading ".", archive
// on every file; system and volume label never exist here.
#include "host/file_status.h"

#include <cerrno>

#include "host/dos_fs.h"

namespace host {

uint8_t AttributesFromStatus(const struct stat& info, const std::string& name) {
  uint8_t attributes = S_ISDIR(info.st_mode) ? attr::kDirectory : attr::kArchive;
  if (IsReadOnly(info)) attributes |= attr::kReadOnly;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attributes |= attr::kHidden;
  return attributes;
}

DosError ErrorForPath(int errnum, const std::string& hostPath, Operation op) {
  if (errnum != ENOENT || op == Operation::Directory) return DosErrorFromErrno(errnum, op);
  struct stat info;
  bool directoryExists = stat(ParentDirectory(hostPath).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  return directoryExists ? status::kFileNotFound : status::kPathNotFound;
}

std::string ParentDirectory(const std::string& hostPath) {
  size_t end = hostPath.find_last_not_of('/');
  if (end == std::string::npos) return "/";
  size_t slash = hostPath.find_last_of('/', end);
  if (slash == std::string::npos) return ".";
  size_t parentEnd = hostPath.find_last_not_of('/', slash);
  return parentEnd == std::string::npos ? "/" : hostPath.substr(0, parentEnd + 1);
}

std::string LastComponent(const std::string& hostPath) {
  size_t end = hostPath.find_last_not_of('/');
  if (end == std::string::npos) return hostPath.empty() ? "" : "/";
  size_t start = hostPath.find_last_of('/', end);
  start = start == std::string::npos ? 0 : start + 1;
  return hostPath.substr(start, end - start + 1);
}

}  // namespace host
