// DOS error numbers: the only failure codes the layers above host/ see.
#pragma once
#include <cstdint>

#include "host/status_codes.h"

namespace host {

using DosError = status::Code;  // 0 = success

// The DOS numbers by their names; one table for the whole system.
namespace dos = ::status;

// What the failing call was doing: ENOSPC is a write error (101) on writes.
enum class Operation { Open, Create, Read, Write, Seek, Close, Rename, Erase, Directory, Attribute, Other };

// The one errno-to-DOS table.
DosError DosErrorFromErrno(int errnum, Operation op);

}  // namespace host
