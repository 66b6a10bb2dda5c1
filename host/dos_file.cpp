// DosFile over a POSIX file descriptor: plain read(2)/write(2), callers do
// the buffering; every failure is mapped to a DOS error.
#include "host/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "host/dos_path.h"
#include "host/dos_time.h"
#include "host/exclusive_create.h"
#include "host/fault_seam.h"
#include "host/read_loop.h"
#include "host/file_status.h"

namespace host {
namespace {

// O_NONBLOCK keeps opening a FIFO from hanging; it is cleared right after.
int OpenDescriptor(const std::string& hostName, int flags) {
  int fd;
  do {
    fd = open(hostName.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

DosError SetDescriptorTime(int fd, uint32_t packed, Operation op) {
  struct timespec times[2];
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = UnixFromPacked(packed);
  times[1].tv_nsec = 0;
  return futimens(fd, times) == 0 ? status::kOk : DosErrorFromErrno(errno, op);
}

}  // namespace

DosFile::~DosFile() { Close(); }

DosFile::DosFile(DosFile&& other) noexcept { *this = std::move(other); }

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    hostName_ = std::move(other.hostName_);
    writable_ = std::exchange(other.writable_, false);
    pendingTime_ = std::exchange(other.pendingTime_, false);
    pendingPacked_ = other.pendingPacked_;
  }
  return *this;
}

DosError DosFile::Open(const std::string& dosPath, OpenMode mode) {
  if (IsOpen()) Close();
  std::string hostName;
  if (DosError error = HostPath(dosPath, hostName)) return error;
  int flags = mode == OpenMode::ReadOnly ? O_RDONLY : mode == OpenMode::WriteOnly ? O_WRONLY : O_RDWR;
  int fd = OpenDescriptor(hostName, flags);
  if (fd < 0) return ErrorForPath(errno, hostName, Operation::Open);
  struct stat info;
  DosError error = fstat(fd, &info) == 0 ? status::kOk : DosErrorFromErrno(errno, Operation::Open);
  // A directory cannot be opened as a file, and a read-only file refuses
  // write access even to a process that could write it anyway.
  if (!error && (S_ISDIR(info.st_mode) || (mode != OpenMode::ReadOnly && IsReadOnly(info))))
    error = status::kAccessDenied;
  if (error) {
    close(fd);
    return error;
  }
  fd_ = fd;
  name_ = dosPath;
  hostName_ = hostName;
  writable_ = mode != OpenMode::ReadOnly;
  pendingTime_ = false;
  return status::kOk;
}

DosError DosFile::OpenAgain(const DosFile& other) {
  if (IsOpen()) Close();
  if (!other.IsOpen()) return status::kInvalidHandle;
  // The process's own link to the descriptor names the open file itself.
  const int fd = OpenDescriptor("/proc/self/fd/" + std::to_string(other.fd_), O_RDONLY);
  if (fd < 0) return DosErrorFromErrno(errno, Operation::Open);
  fd_ = fd;
  name_ = other.name_;
  hostName_ = other.hostName_;
  writable_ = false;
  pendingTime_ = false;
  return status::kOk;
}

DosError DosFile::Create(const std::string& dosPath, unsigned mode) {
  if (IsOpen()) Close();
  if (DosError error = fault::Check(fault::Kind::Create)) return error;
  std::string hostName;
  if (DosError error = HostPath(dosPath, hostName)) return error;
  // Never written through: only a plain file of the name is replaced, by a
  // new file made exclusively, so a link planted there is refused.
  DosError error = status::kOk;
  std::string name;
  const int directory = OpenParentDirectory(hostName, name, error);
  if (directory < 0) return error;
  const int fd = CreateExclusive(directory, name, true, static_cast<mode_t>(mode), error);
  close(directory);
  // A name taken again while the old file went is nobody's to replace.
  if (fd < 0) return error == status::kFileExists ? status::kAccessDenied : error;
  fd_ = fd;
  name_ = dosPath;
  hostName_ = hostName;
  writable_ = true;
  pendingTime_ = false;
  return status::kOk;
}

void DosFile::Adopt(int fd, const std::string& dosPath, const std::string& hostPath) {
  if (IsOpen()) Close();
  fd_ = fd;
  name_ = dosPath;
  hostName_ = hostPath;
  writable_ = true;
  pendingTime_ = false;
}

DosError DosFile::Close() {
  if (!IsOpen()) return status::kInvalidHandle;
  DosError error = status::kOk;
  if (pendingTime_) error = SetDescriptorTime(fd_, pendingPacked_, Operation::Close);
  // close(2) must not be retried on EINTR: the descriptor is gone either way.
  if (close(fd_) != 0 && errno != EINTR && !error) error = DosErrorFromErrno(errno, Operation::Close);
  if (const DosError injected = fault::Check(fault::Kind::Close); injected && !error) error = injected;
  fd_ = -1;
  pendingTime_ = false;
  writable_ = false;
  return error;
}

// EBADF on an open descriptor means the file was not opened for that
// direction, which DOS reports as access denied.
DosError DosFile::Read(void* buffer, size_t count, size_t& got) {
  got = 0;
  if (DosError error = fault::Check(fault::Kind::Read)) return error;
  if (!IsOpen()) return status::kInvalidHandle;
  return ReadWhole(buffer, count, got, [this](char* into, size_t want, size_t) { return read(fd_, into, want); });
}

DosError DosFile::Write(const void* buffer, size_t count) {
  if (DosError error = fault::Check(fault::Kind::Write)) return error;
  if (!IsOpen()) return status::kInvalidHandle;
  const char* from = static_cast<const char*>(buffer);
  size_t written = 0;
  while (written < count) {
    if (StopPending()) return status::kStopped;
    ssize_t n = write(fd_, from + written, count - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EBADF ? status::kAccessDenied : DosErrorFromErrno(errno, Operation::Write);
    }
    if (n == 0) return status::kDiskWriteError;
    written += static_cast<size_t>(n);
  }
  return status::kOk;
}

DosError DosFile::Seek(int64_t position) {
  if (!IsOpen()) return status::kInvalidHandle;
  if (position < 0) return status::kInvalidFunction;
  if (lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) return DosErrorFromErrno(errno, Operation::Seek);
  return status::kOk;
}

DosError DosFile::Position(int64_t& position) const {
  position = 0;
  if (!IsOpen()) return status::kInvalidHandle;
  off_t at = lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return DosErrorFromErrno(errno, Operation::Seek);
  position = at;
  return status::kOk;
}

DosError DosFile::Size(int64_t& size) const {
  size = 0;
  if (!IsOpen()) return status::kInvalidHandle;
  struct stat info;
  if (fstat(fd_, &info) != 0) return DosErrorFromErrno(errno, Operation::Other);
  size = info.st_size;
  return status::kOk;
}

DosError DosFile::Truncate() {
  int64_t position;
  if (DosError error = Position(position)) return error;
  if (ftruncate(fd_, static_cast<off_t>(position)) != 0) return DosErrorFromErrno(errno, Operation::Write);
  return status::kOk;
}

DosError DosFile::Sync() {
  if (!IsOpen()) return status::kInvalidHandle;
  if (DosError error = fault::Check(fault::Kind::Flush)) return error;
  // Devices and pipes cannot be synced (EINVAL); there is nothing to flush.
  if (fsync(fd_) != 0 && errno != EINVAL) return DosErrorFromErrno(errno, Operation::Write);
  return status::kOk;
}

// The data written back and waited for, but no journal commit: what a full
// disk needs to show (blocks are allocated on the way out), at a fraction of
// a flush. Where the file system cannot do that, a whole flush stands in.
DosError DosFile::WriteBack(int64_t position, int64_t count) {
  if (!IsOpen()) return status::kInvalidHandle;
  if (DosError error = fault::Check(fault::Kind::Flush)) return error;
  constexpr unsigned kWriteAndWait =
      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  if (sync_file_range(fd_, position, count, kWriteAndWait) == 0) return status::kOk;
  if (errno != EINVAL && errno != ESPIPE && errno != ENOSYS) return DosErrorFromErrno(errno, Operation::Write);
  if (fsync(fd_) != 0 && errno != EINVAL) return DosErrorFromErrno(errno, Operation::Write);
  return status::kOk;
}

void DosFile::StartWriteBack(int64_t position, int64_t count) {
  if (IsOpen()) sync_file_range(fd_, position, count, SYNC_FILE_RANGE_WRITE);
}

DosError DosFile::TakePermissionsOf(const DosFile& other) {
  if (!IsOpen() || !other.IsOpen()) return status::kInvalidHandle;
  struct stat info;
  if (fstat(other.fd_, &info) != 0) return DosErrorFromErrno(errno, Operation::Attribute);
  // The owner first: a change of owner or group clears set-id bits, which
  // the mode then puts back.
  if (fchown(fd_, info.st_uid, info.st_gid) != 0 && fchown(fd_, static_cast<uid_t>(-1), info.st_gid) != 0) {
    // Neither is ours to give: the file keeps this process's own.
  }
  if (fchmod(fd_, info.st_mode & 07777) != 0) return DosErrorFromErrno(errno, Operation::Attribute);
  return status::kOk;
}

DosError DosFile::GetDateTime(uint32_t& packed) const {
  packed = 0;
  if (!IsOpen()) return status::kInvalidHandle;
  if (pendingTime_) {
    packed = pendingPacked_;
    return status::kOk;
  }
  struct stat info;
  if (fstat(fd_, &info) != 0) return DosErrorFromErrno(errno, Operation::Attribute);
  packed = PackedFromUnix(info.st_mtime);
  return status::kOk;
}

// Later writes would move the modification time again, so on a file open
// for writing the time is also applied at Close, as DOS does.
DosError DosFile::SetDateTime(uint32_t packed) {
  if (!IsOpen()) return status::kInvalidHandle;
  if (DosError error = SetDescriptorTime(fd_, packed, Operation::Attribute)) return error;
  if (writable_) {
    pendingTime_ = true;
    pendingPacked_ = packed;
  }
  return status::kOk;
}

}  // namespace host
