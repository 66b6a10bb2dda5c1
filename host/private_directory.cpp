// Private work directories: creation with mode 0700 and the ownership and
// link checks that keep a shared temporary folder from redirecting writes.
#include "host/private_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/dos_path.h"

namespace host {

PrivateDirectoryCheck MakePrivateDirectory(const std::string& dosPath) {
  std::string hostPath;
  if (HostPath(dosPath, hostPath) != 0) return PrivateDirectoryCheck::kCannotCreate;
  if (mkdir(hostPath.c_str(), 0700) != 0 && errno != EEXIST) return PrivateDirectoryCheck::kCannotCreate;
  struct stat status {};
  if (lstat(hostPath.c_str(), &status) != 0) return PrivateDirectoryCheck::kCannotCreate;
  if (S_ISLNK(status.st_mode)) return PrivateDirectoryCheck::kSymbolicLink;
  if (!S_ISDIR(status.st_mode)) return PrivateDirectoryCheck::kNotADirectory;
  if (status.st_uid != geteuid()) return PrivateDirectoryCheck::kOtherOwner;
  if ((status.st_mode & 0077) != 0 && chmod(hostPath.c_str(), 0700) != 0) return PrivateDirectoryCheck::kCannotCreate;
  return PrivateDirectoryCheck::kReady;
}

}  // namespace host
