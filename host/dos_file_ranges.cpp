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
  if (errnum == EBADF) return status::kAccessDenied;
  const bool writing = errnum == ENOSPC || errnum == EDQUOT || errnum == EFBIG;
  return DosErrorFromErrno(errnum, writing ? Operation::Write : Operation::Read);
}

// The range in the kernel (copy_file_range), as much of `want` as it takes;
// `done` grows by what was copied. `unsupported` when the kernel cannot copy
// between these files at all (then nothing was copied).
DosError KernelCopy(int from, off_t& position, int to, size_t want, size_t& done, bool& unsupported) {
  while (done < want) {
    const ssize_t n = copy_file_range(from, &position, to, nullptr, want - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && done == 0 && KernelCopyUnsupported(errno)) {
      unsupported = true;
      return status::kOk;
    }
    if (n < 0) return CopyErrorFromErrno(errno);
    if (n == 0) return status::kDiskReadError;  // the source ends inside the range
    done += static_cast<size_t>(n);
  }
  return status::kOk;
}

DosError WriteAll(int to, const char* bytes, size_t count) {
  for (size_t written = 0; written < count;) {
    const ssize_t w = write(to, bytes + written, count - written);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return errno == EBADF ? status::kAccessDenied : DosErrorFromErrno(errno, Operation::Write);
    if (w == 0) return status::kDiskWriteError;
    written += static_cast<size_t>(w);
  }
  return status::kOk;
}

// The rest of the range through a buffer of this process, made on first use.
DosError BufferedCopy(int from, off_t& position, int to, size_t want, size_t& done, std::unique_ptr<char[]>& block) {
  if (!block) block.reset(new (std::nothrow) char[kFallbackBlock]);
  if (!block) return status::kOutOfMemory;
  while (done < want) {
    const ssize_t n = pread(from, block.get(), std::min(want - done, kFallbackBlock), position);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno == EBADF ? status::kAccessDenied : DosErrorFromErrno(errno, Operation::Read);
    if (n == 0) return status::kDiskReadError;
    if (DosError error = WriteAll(to, block.get(), static_cast<size_t>(n))) return error;
    position += n;
    done += static_cast<size_t>(n);
  }
  return status::kOk;
}

}  // namespace

DosError DosFile::ReadAt(int64_t position, void* buffer, size_t count, size_t& got) {
  got = 0;
  if (DosError error = fault::Check(fault::Kind::Read)) return error;
  if (!IsOpen()) return status::kInvalidHandle;
  if (position < 0) return status::kInvalidFunction;
  return ReadWhole(buffer, count, got, [&](char* into, size_t want, size_t done) {
    return pread(fd_, into, want, static_cast<off_t>(position) + static_cast<off_t>(done));
  });
}

DosError DosFile::CopyRangeTo(DosFile& target, int64_t position, uint64_t count) {
  if (!IsOpen() || !target.IsOpen()) return status::kInvalidHandle;
  if (position < 0) return status::kInvalidFunction;
  off_t from = static_cast<off_t>(position);
  bool kernelCopy = true;
  std::unique_ptr<char[]> block;
  while (count > 0) {
    if (StopPending()) return status::kStopped;
    if (DosError error = fault::Check(fault::Kind::Read)) return error;
    if (DosError error = fault::Check(fault::Kind::Write)) return error;
    const size_t want = static_cast<size_t>(std::min<uint64_t>(count, kCopyChunk));
    size_t done = 0;
    bool unsupported = false;
    if (kernelCopy) {
      if (DosError error = KernelCopy(fd_, from, target.fd_, want, done, unsupported)) return error;
      kernelCopy = !unsupported;
    }
    if (!kernelCopy)
      if (DosError error = BufferedCopy(fd_, from, target.fd_, want, done, block)) return error;
    // Writing back each full chunk while the next is copied leaves less for
    // the flush that must follow (small copies would only make small writes).
    if (want == kCopyChunk) target.StartWriteBack();
    count -= want;
  }
  return status::kOk;
}

}  // namespace host
