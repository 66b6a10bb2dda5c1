// The loop behind every read of a DosFile: whole counts through short
// reads and interrupted calls, and read errors in DOS terms.
#pragma once
#include <cerrno>
#include <cstddef>
#include <sys/types.h>

#include "host/dos_error.h"
#include "host/stop_signals.h"

namespace host {

// `readSome(into, want, done)` reads up to `want` bytes into `into`, `done`
// bytes having been read before, as read(2) would. EBADF on an open
// descriptor means the file was not opened for reading: access denied. A
// pending stop fails the read, so long operations end soon.
template <typename ReadSome>
DosError ReadWhole(void* buffer, size_t count, size_t& got, ReadSome readSome) {
  char* into = static_cast<char*>(buffer);
  while (got < count) {
    if (StopPending()) return status::kStopped;
    const ssize_t n = readSome(into + got, count - got, got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EBADF ? status::kAccessDenied : DosErrorFromErrno(errno, Operation::Read);
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return status::kOk;
}

}  // namespace host
