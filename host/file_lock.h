// One writer at a time: an exclusive advisory lock (flock) on the file a name
// stands for, dropped by the kernel when the process ends, however it ends.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "host/dos_error.h"
#include "host/dos_file.h"

namespace host {

// Asked while another process holds the lock, with how long this one has
// waited (first with 0); false gives the wait up.
using LockWaitFn = std::function<bool(int64_t waitedMs)>;

// The lock stands on a file, not on its name. Writers replace a file by
// renaming a new one over it, so a writer locks the new file before the
// rename and lets go of the old one after it (move the new file's lock into
// this one), and a waiter that gets the lock of a file no longer under the
// name lets go and waits for the file that is.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();  // lets go
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;  // lets go of the lock it held
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Locks the file `dosPath` names, waiting while another process holds it.
  // A missing file is 2, unless `create`: a new empty file is then made
  // (exclusively, never through a link) and locked. Something other than a
  // regular file at the name is 5; 33 when `keepWaiting` gives up; 83 when
  // a stop signal comes during the wait.
  DosError Acquire(const std::string& dosPath, bool create, const LockWaitFn& keepWaiting);
  // Locks an open file nobody else has reason to hold (one this process has
  // just created); 33 when someone does.
  DosError Lock(const DosFile& file);
  void Release();

  bool Held() const { return fd_ >= 0; }
  // True when Acquire made the file.
  bool Created() const { return created_; }
  // True when the lock stands on the file that `dosPath` names now.
  bool Covers(const std::string& dosPath) const;

 private:
  int fd_ = -1;
  bool created_ = false;
};

// How long a run without a terminal waits for a packet another program is
// writing: VESKWAIT seconds (60 when unset or not a number).
int64_t ScriptedLockWaitMs();

}  // namespace host
