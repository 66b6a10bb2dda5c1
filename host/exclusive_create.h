// Creating a file without ever writing through what stands at its name: the
// one rule for every file a program creates, outputs and work files alike.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "host/dos_error.h"

namespace host {

// What stands at a name. Only a plain file (a regular file with no second
// name) is ever removed to make room; anything else, a symbolic or hard
// link, a directory, a device, a FIFO or a socket, is never written through
// or removed.
enum class NameHolds { kNothing, kPlainFile, kOther };
NameHolds WhatNameHolds(const struct stat& status);
// The same for `name` in the open directory `directory` (lstat semantics);
// `status` receives what was found.
NameHolds WhatNameHolds(int directory, const std::string& name, struct stat& status);

// Creates `name` in `directory` with O_EXCL and O_NOFOLLOW, read/write. With
// `replacePlain`, a plain file of that name is removed first, unless it is
// read-only (5). Anything else at the name is refused with 5; a plain file
// there without `replacePlain`, or a name another creator took in the
// meantime, is 80. Returns the descriptor, or -1 with `error` set.
int CreateExclusive(int directory, const std::string& name, bool replacePlain, mode_t mode, DosError& error);

// Opens the directory that holds `hostPath` (following links on the way, as
// a path the program was given does) and sets `name` to its last component;
// -1 with `error` when it cannot be opened.
int OpenParentDirectory(const std::string& hostPath, std::string& name, DosError& error);

// Removes a plain file an earlier run left at the name, so that a new file
// can be created there: 0 when the name is free afterwards, 5 when
// something other than a plain file stands there (it stays).
DosError RemoveStalePlainFile(const std::string& dosPath);

// True when the DOS path names something other than nothing or a plain
// file: the text of a refusal can then say so.
bool HoldsOtherThanPlainFile(const std::string& dosPath);

}  // namespace host
