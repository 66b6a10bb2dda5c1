// DOS-style paths over the POSIX file system: "\" or "/" separators, no
// drive letters, existing components found case-insensitively.
#pragma once
#include <string>
#include <string_view>

#include "host/dos_error.h"

namespace host {

// True when the path starts with a letter and ":" (names no drive here: error 15).
bool HasDriveLetter(const std::string& dosPath);

// The full DOS form of a path: "\" separators, starts with "\", "." and ".."
// resolved against the current directory; the letters keep their case.
// A drive letter prefix is dropped (the current drive is the root).
std::string FullPath(const std::string& dosPath);

// The host path ("/" separators) for a DOS path: each existing component is
// found case-insensitively (an exact match wins; letters compare as the
// system upper-cases them, accented ones included); the rest are kept as spelt.
// Fails with 15 for a drive letter.
DosError HostPath(const std::string& dosPath, std::string& hostPath);

// The last component of a DOS path as a host name spells it (trailing dots
// dropped, as HostPath does); empty when there is none.
std::string SpeltName(const std::string& dosPath);

// The DOS form ("\" separators, full path) of a host path.
std::string DosPathFromHost(const std::string& hostPath);

// A path as messages and prompts show it on this host: "/" separators, the
// rest as it was given.
std::string ShownPath(std::string_view path);

// True when `name` is a valid 8.3 name (1-8 name characters, optionally "."
// and 1-3 extension characters, one dot at most, no separators or wildcards).
bool IsDosName(const std::string& name);

// DOS wildcard match of an 8.3 name against a mask ("*" and "?" per name and
// extension part, as the DOS directory search does), case-insensitive.
bool MatchesDosMask(const std::string& name, const std::string& mask);

}  // namespace host
