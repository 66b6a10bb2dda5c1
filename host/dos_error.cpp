// The one errno-to-DOS-error table.
#include "host/dos_error.h"

#include <cerrno>

namespace host {

// Folds many errno values into a few DOS codes; `op` decides only where one errno needs different
// answers, such as a missing name or an I/O failure.
DosError DosErrorFromErrno(int errnum, Operation op) {
  switch (errnum) {
    case 0: return dos::kOk;
    case ENOENT: return op == Operation::Directory ? dos::kPathNotFound : dos::kFileNotFound;
    case ENOTDIR: return dos::kPathNotFound;
    case ENAMETOOLONG:
    case ELOOP: return dos::kPathNotFound;
    case EMFILE:
    case ENFILE: return dos::kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EEXIST:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY:
    // EEXIST lands here, so RenameFile onto an existing name reports access denied.
    case ETXTBSY: return dos::kAccessDenied;
    case EBADF: return dos::kInvalidHandle;
    case ENOMEM: return dos::kOutOfMemory;
    case EXDEV: return dos::kNotSameDevice;
    case EROFS: return dos::kWriteProtected;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return op == Operation::Read ? dos::kDiskReadError : dos::kDiskWriteError;
    // Every operation but Read counts as writing, so EIO from Close gives a disk write error.
    case EIO: return op == Operation::Read ? dos::kDiskReadError : dos::kDiskWriteError;
    default: return op == Operation::Read ? dos::kDiskReadError : dos::kInvalidFunction;
  }
}

}  // namespace host
