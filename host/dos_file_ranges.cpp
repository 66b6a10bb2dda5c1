// DosFile reads at a given position and copies of byte ranges between two
// files, which spare the header walk and the rewrite most of their system calls.
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>

#include "host/dos_file.h"
#include "host/fault_seam.h"
#include "host/read_loop.h"

namespace host {
namespace {

// Each chunk passes the fault seam as one read and one write, so a copy
// can be made to fail at any of its steps like a copy through a buffer.
constexpr size_t kCopyChunk = 1024 * 1024;
constexpr size_t kFallbackBlock = 64 * 1024;

// Errors the kernel gives when it cannot copy between these two files
// itself; the copy then goes through a buffer.
bool KernelCopyUnsupported(int errnum) {
  return errnum == EXDEV || errnum == EINVAL || errnum == ENOSYS || errnum == EOPNOTSUPP || errnum == EPERM;
}

DosError CopyErrorFromErrno(int errnum) {
  if (errnum == EBADF) return dos::kAccessDenied;
  const bool writing = errnum == ENOSPC || errnum == EDQUOT || errnum == EFBIG;
  return DosErrorFromErrno(errnum, writing ? Operation::Write : Operation::Read);
}

}  // namespace

DosError DosFile::ReadAt(int64_t position, void* buffer, size_t count, size_t& got) {
  got = 0;
  if (DosError error = fault::Check(fault::Kind::Read)) return error;
  if (!IsOpen()) return dos::kInvalidHandle;
  if (position < 0) return dos::kInvalidFunction;
  return ReadWhole(buffer, count, got, [&](char* into, size_t want, size_t done) {
    return pread(fd_, into, want, static_cast<off_t>(position) + static_cast<off_t>(done));
  });
}

DosError DosFile::CopyRangeTo(DosFile& target, int64_t position, uint64_t count) {
  if (!IsOpen() || !target.IsOpen()) return dos::kInvalidHandle;
  if (position < 0) return dos::kInvalidFunction;
  off_t from = static_cast<off_t>(position);
  bool kernelCopy = true;
  std::unique_ptr<char[]> block;
  while (count > 0) {
    if (StopPending()) return dos::kStopped;
    if (DosError error = fault::Check(fault::Kind::Read)) return error;
    if (DosError error = fault::Check(fault::Kind::Write)) return error;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(count, kCopyChunk));
    size_t done = 0;
    while (kernelCopy && done < want) {
      ssize_t n = copy_file_range(fd_, &from, target.fd_, nullptr, want - done, 0);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && done == 0 && KernelCopyUnsupported(errno)) {
        kernelCopy = false;
        break;
      }
      if (n < 0) return CopyErrorFromErrno(errno);
      if (n == 0) return dos::kDiskReadError;  // the source ends inside the range
      done += static_cast<size_t>(n);
    }
    while (!kernelCopy && done < want) {
      if (!block) block.reset(new (std::nothrow) char[kFallbackBlock]);
      if (!block) return dos::kOutOfMemory;
      const size_t part = std::min(want - done, kFallbackBlock);
      ssize_t n = pread(fd_, block.get(), part, from);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return errno == EBADF ? dos::kAccessDenied : DosErrorFromErrno(errno, Operation::Read);
      if (n == 0) return dos::kDiskReadError;
      for (ssize_t written = 0; written < n;) {
        ssize_t w = write(target.fd_, block.get() + written, static_cast<size_t>(n - written));
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return errno == EBADF ? dos::kAccessDenied : DosErrorFromErrno(errno, Operation::Write);
        if (w == 0) return dos::kDiskWriteError;
        written += w;
      }
      from += n;
      done += static_cast<size_t>(n);
    }
    // Writing back each full chunk while the next is copied leaves less for
    // the flush that must follow (small copies would only make small writes);
    // a failure here shows again in that flush.
    if (want == kCopyChunk) sync_file_range(target.fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    count -= want;
  }
  return dos::kOk;
}

}  // namespace host
