// The errno-to-DOS table.
#include "host/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using host::Operation;
namespace dos = host::dos;

// Sends errno values, each paired with the operation that failed, through DosErrorFromErrno,
// because the same errno can need a different DOS code: ENOENT is kFileNotFound for Open but
// kPathNotFound for Directory, and EIO is kDiskReadError for Read but kDiskWriteError for Write.
TEST(DosError, ErrnoTable) {
  struct Case {
    int errnum;
    Operation op;
    host::DosError expected;
  } cases[] = {
      {0, Operation::Write, dos::kOk},
      {ENOENT, Operation::Open, dos::kFileNotFound},
      {ENOENT, Operation::Directory, dos::kPathNotFound},
      {ENOTDIR, Operation::Open, dos::kPathNotFound},
      {ELOOP, Operation::Open, dos::kPathNotFound},
      {EMFILE, Operation::Open, dos::kTooManyOpenFiles},
      {ENFILE, Operation::Create, dos::kTooManyOpenFiles},
      {EACCES, Operation::Open, dos::kAccessDenied},
      {EPERM, Operation::Attribute, dos::kAccessDenied},
      {EEXIST, Operation::Directory, dos::kAccessDenied},
      {ENOTEMPTY, Operation::Directory, dos::kAccessDenied},
      {EBADF, Operation::Read, dos::kInvalidHandle},
      {ENOMEM, Operation::Open, dos::kOutOfMemory},
      {EXDEV, Operation::Rename, dos::kNotSameDevice},
      {EROFS, Operation::Create, dos::kWriteProtected},
      {ENOSPC, Operation::Write, dos::kDiskWriteError},
      {ENOSPC, Operation::Close, dos::kDiskWriteError},
      {EDQUOT, Operation::Write, dos::kDiskWriteError},
      {EIO, Operation::Read, dos::kDiskReadError},
      {EIO, Operation::Write, dos::kDiskWriteError},
  };
  // The rows all fail on the same source line, so the errno is printed to find the one at fault.
  // The two EIO rows print the same number and are told apart by the expected code.
  for (const auto& c : cases) EXPECT_EQ(host::DosErrorFromErrno(c.errnum, c.op), c.expected) << c.errnum;
}

}  // namespace
