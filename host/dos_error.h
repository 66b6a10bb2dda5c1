// DOS error numbers: the only failure codes the layers above host/ see.
#pragma once
#include <cstdint>

#include "host/status_codes.h"

namespace host {

// 0 = success; the numbers by their names are host/status_codes.h's
// `status::`, one table and one spelling for the whole system.
using DosError = status::Code;

// What the failing call was doing: ENOSPC is a write error (101) on writes.
enum class Operation { Open, Create, Read, Write, Seek, Close, Rename, Erase, Directory, Attribute, Other };

// The one errno-to-DOS table.
DosError DosErrorFromErrno(int errnum, Operation op);

}  // namespace host
