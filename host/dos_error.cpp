// The one errno-to-DOS-error table.
#include "host/dos_error.h"

#include <cerrno>

namespace host {

// Folds the many errno values into the few DOS codes that callers test. The operation matters only
// where one errno can mean two things: a missing name is kPathNotFound for Directory and
// kFileNotFound otherwise, and a storage failure divides into read and write errors.
DosError DosErrorFromErrno(int errnum, Operation op) {
  switch (errnum) {
    case 0: return status::kOk;
    case ENOENT: return op == Operation::Directory ? status::kPathNotFound : status::kFileNotFound;
    case ENOTDIR: return status::kPathNotFound;
    case ENAMETOOLONG:
    case ELOOP: return status::kPathNotFound;
    case EMFILE:
    case ENFILE: return status::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EEXIST:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY:
    case ETXTBSY: return status::kAccessDenied;
    case EBADF: return status::kInvalidHandle;
    case ENOMEM: return status::kOutOfMemory;
    case EXDEV: return status::kNotSameDevice;
    case EROFS: return status::kWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return op == Operation::Read ? status::kDiskReadError : status::kDiskWriteError;
    case EIO: return op == Operation::Read ? status::kDiskReadError : status::kDiskWriteError;
    // An errno outside the table still comes back as a failure, never as kOk.
    default: return op == Operation::Read ? status::kDiskReadError : status::kInvalidFunction;
  }
}

}  // namespace host
