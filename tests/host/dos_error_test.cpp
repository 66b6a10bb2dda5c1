// The errno-to-DOS table.
#include "host/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using host::Operation;

// Feeds DosErrorFromErrno pairs of an errno and the operation that met it, and compares the DOS
// error. The operation counts because one errno can have two meanings: ENOENT is kFileNotFound for
// Open but kPathNotFound for Directory, and EIO is a read or a write error depending on the
// direction. An errno of 0 gives kOk.
TEST(DosError, ErrnoTable) {
  struct Case {
    int errnum;
    Operation op;
    host::DosError expected;
  } cases[] = {
      {0, Operation::Write, status::kOk},
      {ENOENT, Operation::Open, status::kFileNotFound},
      {ENOENT, Operation::Directory, status::kPathNotFound},
      {ENOTDIR, Operation::Open, status::kPathNotFound},
      {ELOOP, Operation::Open, status::kPathNotFound},
      {EMFILE, Operation::Open, status::kTooManyOpenFiles},
      {ENFILE, Operation::Create, status::kTooManyOpenFiles},
      {EACCES, Operation::Open, status::kAccessDenied},
      {EPERM, Operation::Attribute, status::kAccessDenied},
      {EEXIST, Operation::Directory, status::kAccessDenied},
      {ENOTEMPTY, Operation::Directory, status::kAccessDenied},
      {EBADF, Operation::Read, status::kInvalidHandle},
      {ENOMEM, Operation::Open, status::kOutOfMemory},
      {EXDEV, Operation::Rename, status::kNotSameDevice},
      {EROFS, Operation::Create, status::kWriteProtected},
      {ENOSPC, Operation::Write, status::kDiskWriteError},
      {ENOSPC, Operation::Close, status::kDiskWriteError},
      {EDQUOT, Operation::Write, status::kDiskWriteError},
      {EIO, Operation::Read, status::kDiskReadError},
      {EIO, Operation::Write, status::kDiskWriteError},
  };
  // The message holds the errno alone; for the two EIO rows the expected value tells which one
  // failed.
  for (const auto& c : cases) EXPECT_EQ(host::DosErrorFromErrno(c.errnum, c.op), c.expected) << c.errnum;
}

}  // namespace
