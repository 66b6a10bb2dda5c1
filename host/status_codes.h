// Every status number the system names: the DOS error numbers, the engine's
// own codes, and the rule by which codes with 10000 added are compared.
#pragma once
#include <cstdint>

namespace status {

using Code = uint16_t;  // 0 = success

// DOS and run-time error numbers.
constexpr Code kOk = 0;
constexpr Code kInvalidFunction = 1;
constexpr Code kFileNotFound = 2;
constexpr Code kPathNotFound = 3;
constexpr Code kTooManyOpenFiles = 4;
constexpr Code kAccessDenied = 5;
constexpr Code kInvalidHandle = 6;
constexpr Code kOutOfMemory = 8;
constexpr Code kInvalidDrive = 15;
constexpr Code kNotSameDevice = 17;
constexpr Code kNoMoreFiles = 18;
// "Lock violation": another program holds the packet's write lock and the
// wait for it was given up.
constexpr Code kLockedElsewhere = 33;
// Failed on purpose, as DOS fails a call its critical-error handler refuses:
// a stop signal is pending and the operation under way gives up.
constexpr Code kStopped = 83;
// "File Already Exists": a second member of one stored name, or a rewrite
// whose old packet is still there from an interrupted one.
constexpr Code kFileExists = 80;
// A rename onto a name that is already taken.
constexpr Code kRenameTargetExists = 99;
constexpr Code kDiskReadError = 100;
constexpr Code kDiskWriteError = 101;
constexpr Code kFileNotOpen = 103;
constexpr Code kWriteProtected = 150;
constexpr Code kDriveNotReady = 152;

// The engine's own codes; some are reported with 10000 added.
constexpr Code kUserAbort = 2926;
constexpr Code kNoMatchingMember = 19906;
constexpr Code kUnknownMethod = 19960;
constexpr Code kBadCrc = 19962;
constexpr Code kPacketExists = 9963;
constexpr Code kCannotCreateOutput = 19963;
constexpr Code kBadFormat = 9964;
constexpr Code kNotAPacket = 9965;
constexpr Code kEmptySelection = 9967;

// The 10000 added to a code marks where it arose, not what it means: codes
// are compared and their messages looked up by this.
constexpr Code Base(Code code) { return static_cast<Code>(code % 10000); }

// The input and output errors of the run-time (disk and device faults).
constexpr bool IsIoError(Code code) { return code >= kDiskReadError && code <= 163; }

}  // namespace status
