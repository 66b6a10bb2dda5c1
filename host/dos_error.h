// DOS error numbers: the only failure codes the layers above host/ see.
#pragma once
#include <cstdint>

namespace host {

using DosError = uint16_t;  // 0 = success

namespace dos {
constexpr DosError kOk = 0;
constexpr DosError kInvalidFunction = 1;
constexpr DosError kFileNotFound = 2;
constexpr DosError kPathNotFound = 3;
constexpr DosError kTooManyOpenFiles = 4;
constexpr DosError kAccessDenied = 5;
constexpr DosError kInvalidHandle = 6;
constexpr DosError kOutOfMemory = 8;
constexpr DosError kInvalidDrive = 15;
constexpr DosError kNotSameDevice = 17;
constexpr DosError kNoMoreFiles = 18;
constexpr DosError kDiskReadError = 100;
constexpr DosError kDiskWriteError = 101;
constexpr DosError kFileNotOpen = 103;
constexpr DosError kWriteProtected = 150;
}  // namespace dos

// What the failing call was doing: ENOSPC is a write error (101) on writes.
enum class Operation { Open, Create, Read, Write, Seek, Close, Rename, Erase, Directory, Attribute, Other };

// The one errno-to-DOS table.
DosError DosErrorFromErrno(int errnum, Operation op);

}  // namespace host
