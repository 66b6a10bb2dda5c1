// A directory only its owner may use, for work files kept under a shared
// temporary folder: made with mode 0700 and checked before every use.
#pragma once
#include <string>

namespace host {

enum class PrivateDirectoryCheck { kReady, kNotADirectory, kSymbolicLink, kOtherOwner, kCannotCreate };

// Creates the directory (DOS path) with mode 0700 when it is missing; an
// existing one must be a real directory (not a symbolic link) owned by this
// user, and is then closed to everyone else.
PrivateDirectoryCheck MakePrivateDirectory(const std::string& dosPath);

}  // namespace host
