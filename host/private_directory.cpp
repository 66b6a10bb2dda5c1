// Private work directories: creation with mode 0700 and the ownership and
// link checks, made on a descriptor, that keep a shared folder from
// redirecting writes.
#include "host/private_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "host/dos_path.h"

namespace host {

PrivateDirectoryCheck MakePrivateDirectory(const std::string& dosPath) {
  std::string hostPath;
  if (HostPath(dosPath, hostPath) != 0) return PrivateDirectoryCheck::kCannotCreate;
  if (mkdir(hostPath.c_str(), 0700) != 0 && errno != EEXIST) return PrivateDirectoryCheck::kCannotCreate;
  const int fd = open(hostPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    struct stat status {};
    if (lstat(hostPath.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) return PrivateDirectoryCheck::kSymbolicLink;
    return errno == ENOTDIR ? PrivateDirectoryCheck::kNotADirectory : PrivateDirectoryCheck::kCannotCreate;
  }
  struct stat status {};
  PrivateDirectoryCheck check = PrivateDirectoryCheck::kReady;
  if (fstat(fd, &status) != 0)
    check = PrivateDirectoryCheck::kCannotCreate;
  else if (status.st_uid != geteuid())
    check = PrivateDirectoryCheck::kOtherOwner;
  else if ((status.st_mode & 0077) != 0 && fchmod(fd, 0700) != 0)
    check = PrivateDirectoryCheck::kCannotCreate;
  close(fd);
  return check;
}

PrivateDirectoryCheck MakePrivateDirectoryIn(const std::string& place, const std::string& dosPath) {
  // Each failure needs another run to empty and remove the place in the
  // moment between its making and ours. The bound only keeps a place that
  // cannot be written to from holding the run; a try costs microseconds.
  constexpr int kPlaceAttempts = 1000;
  PrivateDirectoryCheck made = MakePrivateDirectory(dosPath);
  for (int attempt = 0; made == PrivateDirectoryCheck::kCannotCreate && attempt < kPlaceAttempts; ++attempt) {
    const PrivateDirectoryCheck placeCheck = MakePrivateDirectory(place);
    if (placeCheck != PrivateDirectoryCheck::kReady && placeCheck != PrivateDirectoryCheck::kCannotCreate)
      return placeCheck;
    made = MakePrivateDirectory(dosPath);
  }
  return made;
}

std::string MakeFreshPrivateDirectory(const std::string& dosPrefix) {
  std::string hostPrefix;
  if (HostPath(dosPrefix, hostPrefix) != 0) return "";
  std::vector<char> name(hostPrefix.begin(), hostPrefix.end());
  for (char c : std::string("XXXXXX")) name.push_back(c);
  name.push_back('\0');
  // mkdtemp makes the directory with mode 0700 under a name it picks afresh.
  if (mkdtemp(name.data()) == nullptr) return "";
  return DosPathFromHost(name.data());
}

std::string UserNumber() { return std::to_string(geteuid()); }

}  // namespace host
