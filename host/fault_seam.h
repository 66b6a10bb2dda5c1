// Test seam: make the Nth read, write, rename, create, flush, close or
// erase fail with a chosen DOS error, or stop the process there as a crash would.
#pragma once
#include <cstdint>

#include "host/dos_error.h"

namespace host::fault {

// Flush: a file or a directory put on disk (fsync). Close: a file closed
// (it is closed all the same; only the result is the error).
enum class Kind { Read, Write, Rename, Create, Flush, Close, Erase };

// The `nth` (1-based) operation of `kind` from now on fails with `error`;
// nth 0 only counts.
void Arm(Kind kind, int nth, DosError error);
// The `nth` operation of `kind` from now on kills the process (SIGKILL)
// before it runs, so that tests see what a crash at that step leaves.
void ArmKill(Kind kind, int nth);
// How many operations of `kind` ran since the last Arm or Reset.
int Count(Kind kind);
// Disarms every kind and zeroes the counts.
void Reset();

// Called by host/ before each operation; returns the error to fail with, or 0.
DosError Check(Kind kind);

}  // namespace host::fault
