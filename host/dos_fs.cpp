// File-system calls by name: erase, rename, attributes, dates, sizes,
// directories and free space, each resolved through the DOS path rules.
#include "host/dos_fs.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "host/dos_path.h"
#include "host/dos_time.h"
#include "host/fault_seam.h"
#include "host/file_status.h"

namespace host {
namespace {

// Resolves the path and stats it; `info` is valid on success.
DosError StatPath(const std::string& dosPath, std::string& hostPath, struct stat& info, Operation op) {
  if (DosError error = HostPath(dosPath, hostPath)) return error;
  // stat follows links, so attributes, dates and sizes are those of the file a link leads to.
  if (stat(hostPath.c_str(), &info) != 0) return ErrorForPath(errno, hostPath, op);
  return status::kOk;
}

// Host directory to operate in: the empty DOS path means the current one.
DosError DirectoryHostPath(const std::string& dosPath, std::string& hostPath) {
  if (DosError error = HostPath(dosPath, hostPath)) return error;
  if (hostPath.empty()) hostPath = ".";
  return status::kOk;
}

// rename(2) without replacing an existing target, atomically where the file
// system allows it.
int RenameNoReplace(const std::string& from, const std::string& to) {
  // With RENAME_NOREPLACE the kernel tests for the target and renames in one step, failing with
  // EEXIST when the name is taken.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only a file system without the flag (EINVAL) or a kernel without the call (ENOSYS) goes on to
  // the fallback; other failures leave errno for the caller to map.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  struct stat info;
  // lstat rather than stat, so that a link leading nowhere still counts as a taken name.
  if (lstat(to.c_str(), &info) == 0) {
    // Set by hand so that both routes report a taken name alike.
    errno = EEXIST;
    return -1;
  }
  return rename(from.c_str(), to.c_str());
}

// Device and inode number together identify a file. Links are followed, and a name that cannot be
// read makes the answer false.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace

DosError EraseFile(const std::string& dosPath) {
  if (DosError error = fault::Check(fault::Kind::Erase)) return error;
  std::string hostPath;
  struct stat info;
  if (DosError error = HostPath(dosPath, hostPath)) return error;
  // lstat looks at the link itself, which is also what unlink removes; the file it leads to stays.
  if (lstat(hostPath.c_str(), &info) != 0) return ErrorForPath(errno, hostPath, Operation::Erase);
  // unlink asks for write access to the directory, not to the file, so the host would let a
  // read-only file go; the DOS refusal has to be made here.
  if (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && IsReadOnly(info))) return status::kAccessDenied;
  if (unlink(hostPath.c_str()) != 0) return ErrorForPath(errno, hostPath, Operation::Erase);
  return status::kOk;
}

DosError RenameFile(const std::string& from, const std::string& to) {
  if (DosError error = fault::Check(fault::Kind::Rename)) return error;
  std::string hostFrom, hostTo;
  struct stat fromStatus, toStatus;
  if (DosError error = HostPath(from, hostFrom)) return error;
  if (DosError error = HostPath(to, hostTo)) return error;
  if (lstat(hostFrom.c_str(), &fromStatus) != 0) return ErrorForPath(errno, hostFrom, Operation::Rename);
  // A target that is the source under another spelling only changes the
  // case of its name; a hard link to the source is a different name.
  std::string fromName = LastComponent(hostFrom), toName = LastComponent(hostTo);
  // Renaming readme.txt to README.TXT resolves both paths to the existing readme.txt, so inode,
  // last name and parent all agree. The inode alone would also match a hard link, which must take
  // the ordinary route below.
  if (lstat(hostTo.c_str(), &toStatus) == 0 && toStatus.st_dev == fromStatus.st_dev &&
      toStatus.st_ino == fromStatus.st_ino && fromName == toName &&
      SameFile(ParentDirectory(hostFrom), ParentDirectory(hostTo))) {
    // The spelling the caller typed, which the resolved path no longer shows. If it is already the
    // name on disk, there is nothing to do.
    std::string spelt = SpeltName(to);
    if (spelt.empty() || spelt == toName) return status::kOk;
    std::string parent = ParentDirectory(hostTo);
    // A parent of "/" is dropped before joining, giving "/NAME" and not "//NAME".
    std::string renamed = (parent == "/" ? "" : parent) + "/" + spelt;
    // Another file of exactly that spelling is never replaced; on a
    // case-insensitive host file system the spelling is the source itself.
    struct stat spelledStatus;
    if (lstat(renamed.c_str(), &spelledStatus) == 0 &&
        (spelledStatus.st_dev != fromStatus.st_dev || spelledStatus.st_ino != fromStatus.st_ino))
      return status::kAccessDenied;
    // Plain rename, because RenameNoReplace could take the source under its new spelling for an
    // existing target and refuse.
    if (rename(hostFrom.c_str(), renamed.c_str()) != 0) return ErrorForPath(errno, renamed, Operation::Rename);
    return status::kOk;
  }
  if (RenameNoReplace(hostFrom, hostTo) != 0) return ErrorForPath(errno, hostTo, Operation::Rename);
  return status::kOk;
}

bool IsSameFile(const std::string& dosA, const std::string& dosB) {
  std::string a, b;
  return HostPath(dosA, a) == 0 && HostPath(dosB, b) == 0 && SameFile(a, b);
}

// The counterpart of RenameFile: here the target must already exist, and its contents are given up
// for those of the source.
DosError ReplaceFile(const std::string& from, const std::string& to) {
  if (DosError error = fault::Check(fault::Kind::Rename)) return error;
  std::string hostFrom, hostTo;
  struct stat fromStatus, toStatus;
  if (DosError error = HostPath(from, hostFrom)) return error;
  if (DosError error = HostPath(to, hostTo)) return error;
  if (lstat(hostFrom.c_str(), &fromStatus) != 0) return ErrorForPath(errno, hostFrom, Operation::Rename);
  if (lstat(hostTo.c_str(), &toStatus) != 0) return ErrorForPath(errno, hostTo, Operation::Rename);
  // rename would replace a read-only target without complaint, so its mode is tested first. Links,
  // devices and directories are refused on either side.
  if (!S_ISREG(fromStatus.st_mode) || !S_ISREG(toStatus.st_mode) || IsReadOnly(toStatus)) return status::kAccessDenied;
  if (rename(hostFrom.c_str(), hostTo.c_str()) != 0) return ErrorForPath(errno, hostTo, Operation::Rename);
  return status::kOk;
}

DosError GetAttributes(const std::string& dosPath, uint8_t& attributes) {
  attributes = 0;
  std::string hostPath;
  struct stat info;
  if (DosError error = StatPath(dosPath, hostPath, info, Operation::Attribute)) return error;
  attributes = AttributesFromStatus(info, LastComponent(hostPath));
  return status::kOk;
}

// Only the read-only bit has a host meaning; hidden, system and archive are
// accepted and ignored (a hidden name would need a rename). The directory
// and volume-label bits cannot be set, as on DOS.
DosError SetAttributes(const std::string& dosPath, uint8_t attributes) {
  // Tested before the path is resolved, so these bits are refused even for a name that does not
  // exist.
  if (attributes & (attr::kDirectory | attr::kVolumeLabel)) return status::kAccessDenied;
  std::string hostPath;
  struct stat info;
  if (DosError error = StatPath(dosPath, hostPath, info, Operation::Attribute)) return error;
  mode_t mode = info.st_mode & 07777;
  // Setting read-only takes away all three write bits, but clearing it gives back only the
  // owner's: 0664 becomes 0444 and then 0644.
  mode = (attributes & attr::kReadOnly) ? mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR;
  if (chmod(hostPath.c_str(), mode) != 0) return ErrorForPath(errno, hostPath, Operation::Attribute);
  return status::kOk;
}

DosError GetFileDateTime(const std::string& dosPath, uint32_t& packed) {
  packed = 0;
  std::string hostPath;
  struct stat info;
  if (DosError error = StatPath(dosPath, hostPath, info, Operation::Attribute)) return error;
  packed = PackedFromUnix(info.st_mtime);
  return status::kOk;
}

DosError SetFileDateTime(const std::string& dosPath, uint32_t packed) {
  std::string hostPath;
  if (DosError error = HostPath(dosPath, hostPath)) return error;
  struct timespec times[2];
  // Leaves the access time alone; tv_sec is ignored with this value.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = UnixFromPacked(packed);
  times[1].tv_nsec = 0;
  if (utimensat(AT_FDCWD, hostPath.c_str(), times, 0) != 0)
    return ErrorForPath(errno, hostPath, Operation::Attribute);
  return status::kOk;
}

DosError GetFileSize(const std::string& dosPath, int64_t& size) {
  size = 0;
  std::string hostPath;
  struct stat info;
  if (DosError error = StatPath(dosPath, hostPath, info, Operation::Open)) return error;
  if (S_ISDIR(info.st_mode)) return status::kAccessDenied;
  size = info.st_size;
  return status::kOk;
}

// False also when the path cannot be resolved or does not exist, so false does not prove a plain
// file.
bool IsSpecialFile(const std::string& dosPath) {
  std::string hostPath;
  struct stat info;
  return StatPath(dosPath, hostPath, info, Operation::Attribute) == 0 && !S_ISREG(info.st_mode) &&
         !S_ISDIR(info.st_mode);
}

DosError MakeDirectory(const std::string& dosPath) {
  std::string hostPath;
  if (DosError error = HostPath(dosPath, hostPath)) return error;
  // The umask still trims 0777. A missing parent gives kPathNotFound, an existing name
  // kAccessDenied.
  if (mkdir(hostPath.c_str(), 0777) != 0) return DosErrorFromErrno(errno, Operation::Directory);
  return status::kOk;
}

DosError RemoveDirectory(const std::string& dosPath) {
  std::string hostPath;
  if (DosError error = HostPath(dosPath, hostPath)) return error;
  if (rmdir(hostPath.c_str()) != 0) return DosErrorFromErrno(errno, Operation::Directory);
  return status::kOk;
}

DosError ChangeDirectory(const std::string& dosPath) {
  std::string hostPath;
  if (DosError error = HostPath(dosPath, hostPath)) return error;
  // Unlike in DirectoryHostPath, an empty path does not stand for the current directory here.
  if (hostPath.empty()) return status::kPathNotFound;
  // The current directory belongs to the whole process, so relative paths in every thread are
  // affected.
  if (chdir(hostPath.c_str()) != 0) return DosErrorFromErrno(errno, Operation::Directory);
  return status::kOk;
}

// Empty when the current directory no longer exists on the host.
std::string CurrentDirectory() {
  std::vector<char> buffer(256);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // ERANGE means only that the buffer is too small: it grows from 256 to 512, 1024 and so on
    // until the path fits.
    if (errno != ERANGE) return "";
    buffer.resize(buffer.size() * 2);
  }
  std::string dosForm = buffer.data();
  for (char& c : dosForm)
    if (c == '/') c = '\\';
  return dosForm;
}

// A path that does not exist yet is measured on its nearest existing parent.
int64_t DiskFree(const std::string& dosPath) {
  std::string hostPath;
  if (DirectoryHostPath(dosPath, hostPath)) return -1;
  struct statvfs info;
  while (statvfs(hostPath.c_str(), &info) != 0) {
    // Only a missing component sends the search upwards. If just /data exists, /data/new/sub is
    // tried, then /data/new, then /data. "/" and "." end the climb, having no parent to try.
    if ((errno != ENOENT && errno != ENOTDIR) || hostPath == "/" || hostPath == ".") return -1;
    hostPath = ParentDirectory(hostPath);
  }
  // f_bavail counts the blocks open to unprivileged users, in units of f_frsize. Both are widened
  // first: 2,000,000 blocks of 4096 bytes make 8,192,000,000, too much for 32 bits.
  return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

DosError SyncDirectoryOf(const std::string& dosPath) {
  if (DosError error = fault::Check(fault::Kind::Flush)) return error;
  std::string hostPath;
  if (DosError error = HostPath(dosPath, hostPath)) return error;
  // Syncing a file does not by itself make its name last; a create or rename is recorded in the
  // parent directory, which needs an fsync of its own.
  int fd = open(ParentDirectory(hostPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno, Operation::Directory);
  // EINVAL comes from file systems that cannot sync a directory and counts as success. The result
  // is worked out before close, which could change errno.
  DosError error = fsync(fd) == 0 || errno == EINVAL ? status::kOk : DosErrorFromErrno(errno, Operation::Write);
  close(fd);
  return error;
}

}  // namespace host
