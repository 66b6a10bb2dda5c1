// Output files named by outside data: a walk down the directories with
// openat and O_NOFOLLOW, exclusive creation, replacement by rename.
#include "host/outside_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/dos_path.h"
#include "host/fault_seam.h"
#include "host/file_status.h"

namespace host {
namespace {

// Create turns a DOS path into host components, walks to the last directory one descriptor at a
// time and opens the output there, either under its final name or under a hidden one when an old
// file is to be replaced. Commit then closes the file and renames it if needed, while Discard
// removes it. Both rely on the directory descriptor kept since Create, so they act in the
// directory that was checked even if its path has changed meanwhile. A negative directory_ means
// no output is pending.
constexpr int kNewFileFlags = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;

std::vector<std::string> HostComponents(const std::string& hostPath) {
  std::vector<std::string> parts;
  std::string part;
  // The added slash ends the last component too, and empty parts are dropped: "/c//data/a.txt"
  // gives "c", "data", "a.txt".
  for (char c : hostPath + "/") {
    if (c != '/') {
      part += c;
    } else if (!part.empty()) {
      parts.push_back(part);
      part.clear();
    }
  }
  return parts;
}

// Opens the next directory without following a link; makes it first when
// it is missing and `make` is set. Returns the descriptor or -1 with `error`.
int OpenDirectoryBelow(int parent, const std::string& name, bool make, DosError& error) {
  int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && make) {
    // EEXIST means someone else made the name since the failed open; the second open decides
    // whether it is a real directory.
    if (mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) {
      error = DosErrorFromErrno(errno, Operation::Directory);
      return -1;
    }
    fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  }
  if (fd >= 0) return fd;
  // A link or a file where a directory should be: never gone through.
  error = errno == ENOENT                      ? status::kPathNotFound
          : errno == ELOOP || errno == ENOTDIR ? status::kAccessDenied
                                               : DosErrorFromErrno(errno, Operation::Directory);
  return -1;
}

}  // namespace

bool IdentityOf(const DosFile& file, FileIdentity& identity) {
  if (!file.IsOpen()) return false;
  struct stat info;
  // Asked of the descriptor rather than a name, so a later rename cannot change the answer. On
  // false, `identity` keeps its old value.
  if (fstat(file.fd_, &info) != 0) return false;
  identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  return true;
}

OutsideOutput::~OutsideOutput() { Discard(); }

DosError OutsideOutput::Create(const std::string& dosPath, const OutsideOutputRules& rules) {
  // An output still pending from an earlier Create is removed, not committed.
  Discard();
  if (DosError error = fault::Check(fault::Kind::Create)) return error;
  std::string hostPath;
  if (DosError error = HostPath(dosPath, hostPath)) return error;
  std::vector<std::string> parts = HostComponents(hostPath);
  if (parts.empty()) return status::kPathNotFound;
  const std::string name = parts.back();
  parts.pop_back();

  int directory = open(!hostPath.empty() && hostPath[0] == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) return DosErrorFromErrno(errno, Operation::Directory);
  for (const std::string& part : parts) {
    DosError error = 0;
    const int next = OpenDirectoryBelow(directory, part, rules.makeDirectories, error);
    // Closed before the result is looked at, so neither outcome leaks the parent; `error` was
    // already set from errno.
    close(directory);
    if (next < 0) return error;
    directory = next;
  }

  std::string writtenName = name;
  struct stat info;
  if (fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    const FileIdentity existing{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    // The order settles which code wins: a directory or a file of `never` gives 5 even without
    // replaceExisting, while a read-only plain file gives 80 then and 5 only when replacing was
    // allowed.
    DosError refusal = S_ISREG(info.st_mode) ? 0 : status::kAccessDenied;
    for (const FileIdentity& kept : rules.never)
      if (kept == existing) refusal = status::kAccessDenied;
    if (refusal == 0 && !rules.replaceExisting) refusal = status::kFileExists;
    if (refusal == 0 && IsReadOnly(info)) refusal = status::kAccessDenied;
    if (refusal != 0) {
      close(directory);
      return refusal;
    }
    // For "a.txt" this is ".a.txt.new", in the same directory so that the rename stays within one
    // file system.
    writtenName = "." + name + ".new";
  } else if (errno != ENOENT) {
    const DosError error = DosErrorFromErrno(errno, Operation::Create);
    close(directory);
    return error;
  }

  int fd = openat(directory, writtenName.c_str(), kNewFileFlags, 0666);
  // A hidden name left by an earlier run is ours to reuse, when it is a plain file.
  if (fd < 0 && errno == EEXIST && writtenName != name &&
      fstatat(directory, writtenName.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
      unlinkat(directory, writtenName.c_str(), 0) == 0)
    fd = openat(directory, writtenName.c_str(), kNewFileFlags, 0666);
  if (fd < 0) {
    // EEXIST here means the name was taken after the look above, or the hidden name could not be
    // freed.
    const DosError error = errno == EEXIST ? status::kAccessDenied : DosErrorFromErrno(errno, Operation::Create);
    close(directory);
    return error;
  }
  file_.Adopt(fd, dosPath, hostPath);
  // From here Release closes the descriptor; every earlier return had to close it itself.
  directory_ = directory;
  name_ = name;
  writtenName_ = writtenName;
  return status::kOk;
}

DosError OutsideOutput::Commit() {
  if (directory_ < 0) return status::kInvalidHandle;
  // Closed before the rename, so an error on closing leaves the old file in place.
  DosError error = file_.Close();
  if (error == 0 && writtenName_ != name_) {
    error = fault::Check(fault::Kind::Rename);
    if (error == 0 && renameat(directory_, writtenName_.c_str(), directory_, name_.c_str()) != 0)
      error = DosErrorFromErrno(errno, Operation::Rename);
  }
  if (error != 0) unlinkat(directory_, writtenName_.c_str(), 0);
  Release();
  return error;
}

void OutsideOutput::Discard() {
  // Makes the destructor harmless after Commit or a failed Create.
  if (directory_ < 0) return;
  file_.Close();
  unlinkat(directory_, writtenName_.c_str(), 0);
  Release();
}

void OutsideOutput::Release() {
  close(directory_);
  directory_ = -1;
  name_.clear();
  writtenName_.clear();
}

}  // namespace host
