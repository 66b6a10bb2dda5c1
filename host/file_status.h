// DOS attributes derived from a host file's status, shared by the attribute
// calls, the directory search and the read-only checks of open and erase.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "host/dos_error.h"

namespace host {

// `name` is the host name of the entry (last path component).
uint8_t AttributesFromStatus(const struct stat& status, const std::string& name);

// Read-only by the DOS rule: the owner may not write (checked on the mode
// bits, so it holds even for a process that could write anyway).
inline bool IsReadOnly(const struct stat& status) { return (status.st_mode & S_IWUSR) == 0; }

// The DOS error for a failed call on `hostPath`: for ENOENT, 2 when its
// directory exists and 3 when the directory itself is missing.
DosError ErrorForPath(int errnum, const std::string& hostPath, Operation op);

// The directory holding `hostPath`: "/" for a root entry, "." for a bare name.
std::string ParentDirectory(const std::string& hostPath);

// The last component of a host path, ignoring trailing separators.
std::string LastComponent(const std::string& hostPath);

}  // namespace host
