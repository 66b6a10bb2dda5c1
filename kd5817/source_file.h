// The file named on the command line: its full upper-case path, its name
// parts, and opening it for reading.
#pragma once
#include <string>

#include "kd5817/kd_run.h"

namespace kd {

struct SourceName {
  std::string fullPath;   // upper case; a drive letter given stays in front
  std::string baseName;   // up to 8 characters
  std::string extension;  // "" or "." and up to 3 characters
};

// Expands `path` against the current directory and splits it.
SourceName ExpandSourceName(const std::string& path);

// Upper-cases ASCII letters.
std::string UpperCase(std::string text);

// The full upper-case DOS path of `path`, a drive letter given kept in front.
std::string FullDosPath(const std::string& path);

// True when a file (not a directory) of that name exists.
bool IsExistingFile(const std::string& name);

// Checks that the file exists, opens it read-only and checks it is not empty.
void OpenSource(KdRun& run);

}  // namespace kd
