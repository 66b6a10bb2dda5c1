// The write lock: open (or create) the file, flock it without blocking while
// the caller agrees to wait, then check that the name still stands for it.
#include "host/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <thread>
#include <utility>

#include "host/dos_path.h"
#include "host/environment.h"
#include "host/exclusive_create.h"
#include "host/file_status.h"
#include "host/stop_signals.h"

namespace host {

namespace {

constexpr int64_t kDefaultScriptedWaitSeconds = 60;
// Polled, so that the caller can watch for Esc and a stop signal; short at
// first, because a writer usually holds a packet for milliseconds.
constexpr auto kFirstPause = std::chrono::milliseconds(1);
constexpr auto kLongestPause = std::chrono::milliseconds(50);

int64_t MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

bool SameIdentity(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A file system that keeps no such locks (some network ones) still gets the
// packet replaced whole by the rewrite: the lock is then taken as held.
bool LocksUnsupported(int errnum) { return errnum == ENOLCK || errnum == EINVAL || errnum == EOPNOTSUPP; }

// Opens the file at `hostPath`, making it when it is missing and `create`
// is set; -1 with `error`, or -2 when another process made it first.
int OpenOrMake(const std::string& hostPath, bool create, bool& created, DosError& error) {
  created = false;
  int fd;
  do {
    fd = open(hostPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd >= 0) return fd;
  if (errno != ENOENT || !create) {
    error = ErrorForPath(errno, hostPath, Operation::Open);
    return -1;
  }
  std::string name;
  const int directory = OpenParentDirectory(hostPath, name, error);
  if (directory < 0) return -1;
  fd = CreateExclusive(directory, name, false, 0666, error);
  close(directory);
  if (fd < 0) return error == status::kFileExists ? -2 : -1;
  created = true;
  return fd;
}

}  // namespace

FileLock::~FileLock() { Release(); }

FileLock::FileLock(FileLock&& other) noexcept { *this = std::move(other); }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    created_ = std::exchange(other.created_, false);
  }
  return *this;
}

void FileLock::Release() {
  if (fd_ >= 0) close(fd_);  // the lock goes with the last descriptor of the open file
  fd_ = -1;
  created_ = false;
}

DosError FileLock::Acquire(const std::string& dosPath, bool create, const LockWaitFn& keepWaiting) {
  Release();
  std::string hostPath;
  if (DosError error = HostPath(dosPath, hostPath)) return error;
  const auto start = std::chrono::steady_clock::now();
  bool asked = false;
  for (auto pause = kFirstPause;;) {
    if (StopPending()) return status::kStopped;
    bool created = false;
    DosError error = status::kOk;
    const int fd = OpenOrMake(hostPath, create, created, error);
    if (fd == -1) return error;
    if (fd == -2) continue;  // made by another writer a moment ago: lock that one
    struct stat held;
    if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      close(fd);
      return status::kAccessDenied;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    bool locked = false;
    while (!locked) {
      if (flock(fd, LOCK_EX | LOCK_NB) == 0 || LocksUnsupported(errno)) {
        locked = true;
      } else if (errno != EINTR) {
        if (!keepWaiting || !keepWaiting(asked ? MillisecondsSince(start) : 0)) break;
        asked = true;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestPause);
        if (StopPending()) break;
      }
    }
    if (!locked) {
      close(fd);
      return StopPending() ? status::kStopped : status::kLockedElsewhere;
    }
    // The file may have been replaced (or removed) while this run waited:
    // only the file the name stands for now is the packet.
    struct stat named;
    if (stat(hostPath.c_str(), &named) == 0 && SameIdentity(named, held)) {
      fd_ = fd;
      created_ = created;
      return status::kOk;
    }
    close(fd);
  }
}

DosError FileLock::Lock(const DosFile& file) {
  Release();
  if (!file.IsOpen()) return status::kInvalidHandle;
  // A descriptor of its own: the lock then outlives the file's closing.
  const int fd = fcntl(file.fd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return DosErrorFromErrno(errno, Operation::Other);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 && !LocksUnsupported(errno)) {
    close(fd);
    return status::kLockedElsewhere;
  }
  fd_ = fd;
  return status::kOk;
}

bool FileLock::Covers(const std::string& dosPath) const {
  if (fd_ < 0) return false;
  std::string hostPath;
  struct stat held, named;
  return HostPath(dosPath, hostPath) == 0 && fstat(fd_, &held) == 0 && stat(hostPath.c_str(), &named) == 0 &&
         SameIdentity(held, named);
}

int64_t ScriptedLockWaitMs() {
  const std::string text = GetEnvironment("VESKWAIT");
  char* end = nullptr;
  const long long seconds = text.empty() ? -1 : std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || end == nullptr || *end != 0 || seconds < 0) return kDefaultScriptedWaitSeconds * 1000;
  return seconds > INT64_MAX / 1000 ? INT64_MAX : seconds * 1000;
}

}  // namespace host
