// Exclusive creation: lstat of the name, removal of a plain file only, then
// open with O_EXCL|O_NOFOLLOW so that nothing planted meanwhile is followed.
#include "host/exclusive_create.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/dos_path.h"
#include "host/file_status.h"

namespace host {

namespace {
// Sorts what stands at a name into nothing, a plain file or something else, and lets only a plain
// file be removed to make room. CreateExclusive works relative to an open directory, which
// OpenParentDirectory can supply along with the last path component; the caller closes that
// descriptor. The functions taking DOS paths resolve them first and use lstat, so a link in the
// last place is judged as itself.
constexpr int kCreateFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
}  // namespace

// The link count matters because a regular file with st_nlink 2 is also reachable under another
// name, so it counts as kOther.
NameHolds WhatNameHolds(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_nlink <= 1 ? NameHolds::kPlainFile : NameHolds::kOther;
}

NameHolds WhatNameHolds(int directory, const std::string& name, struct stat& info) {
  if (fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return NameHolds::kNothing;
  return WhatNameHolds(info);
}

int CreateExclusive(int directory, const std::string& name, bool replacePlain, mode_t mode, DosError& error) {
  struct stat info;
  switch (WhatNameHolds(directory, name, info)) {
    case NameHolds::kNothing:
      // kNothing covers every fstatat failure, so errno, still untouched here, separates a free
      // name (ENOENT) from a lookup that failed.
      if (errno != ENOENT) {
        error = DosErrorFromErrno(errno, Operation::Create);
        return -1;
      }
      break;
    case NameHolds::kPlainFile:
      if (!replacePlain) {
        error = status::kFileExists;
        return -1;
      }
      // info was filled by the lookup in the switch condition, so the read-only test needs no
      // second stat.
      if (IsReadOnly(info) || unlinkat(directory, name.c_str(), 0) != 0) {
        error = status::kAccessDenied;
        return -1;
      }
      break;
    case NameHolds::kOther: error = status::kAccessDenied; return -1;
  }
  int fd;
  do {
    fd = openat(directory, name.c_str(), kCreateFlags, mode);
  } while (fd < 0 && errno == EINTR);
  // Taken again in the meantime: by another creator (80), or by a link (5).
  if (fd < 0)
    error = errno == EEXIST  ? status::kFileExists
            : errno == ELOOP ? status::kAccessDenied
                             : DosErrorFromErrno(errno, Operation::Create);
  return fd;
}

int OpenParentDirectory(const std::string& hostPath, std::string& name, DosError& error) {
  name = LastComponent(hostPath);
  const std::string parent = ParentDirectory(hostPath);
  const int fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) error = ErrorForPath(errno, hostPath, Operation::Create);
  return fd;
}

DosError RemoveStalePlainFile(const std::string& dosPath) {
  std::string hostPath;
  if (DosError error = HostPath(dosPath, hostPath)) return error;
  struct stat info;
  if (lstat(hostPath.c_str(), &info) != 0)
    return errno == ENOENT ? status::kOk : DosErrorFromErrno(errno, Operation::Erase);
  if (WhatNameHolds(info) != NameHolds::kPlainFile || IsReadOnly(info)) return status::kAccessDenied;
  // ENOENT here means the file vanished after the lstat; the name is free, which is the result
  // wanted.
  if (unlink(hostPath.c_str()) != 0 && errno != ENOENT) return DosErrorFromErrno(errno, Operation::Erase);
  return status::kOk;
}

bool HoldsOtherThanPlainFile(const std::string& dosPath) {
  std::string hostPath;
  struct stat info;
  // An unresolvable path or a failed lstat also gives false, so false does not prove that the name
  // is usable.
  if (HostPath(dosPath, hostPath) != 0 || lstat(hostPath.c_str(), &info) != 0) return false;
  return WhatNameHolds(info) == NameHolds::kOther;
}

}  // namespace host
