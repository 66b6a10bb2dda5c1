// DOS path helpers: splitting, joining, extensions, directory tests, drives
// and the search for a file by name.
//
// Drives: this host has no drive letters. The current drive is the root
// ("\"), CurrentDrive and LastDrive report kNoDrive, and no letter exists,
// so a path such as "C:\" is never an existing directory.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace textutil {

constexpr char kNoDrive = '\0';

std::string JustFilename(std::string_view path);   // after the last ":" or "\", at most 64
std::string JustDirectory(std::string_view path);  // up to and including the last "\" or ":"
std::string DriveRoot(std::string_view path);      // "X:\" for a drive letter path, else "\"
std::string AddBackslash(std::string_view path);
std::string RemoveBackslash(std::string_view path);
// The directory part when the last part holds ".", "?" or "*"; ends in "\".
std::string DirectoryOf(std::string_view path);
// `name`'s last part only (never a path), inside the upper-cased DirectoryOf(dir);
// fully expanded. An empty `dir` means the current directory.
std::string JoinPath(std::string_view dir, std::string_view name);

bool HasExtension(std::string_view name);
bool HasExtension(std::string_view name, size_t& dotPosition);
std::string DefaultExtension(std::string_view name, std::string_view ext);
std::string ForceExtension(std::string_view name, std::string_view ext);

bool IsDirectory(std::string_view path);
bool IsDirectoryOrDrive(std::string_view path);
bool IsRootOf(std::string_view path);  // path equals its own DriveRoot

char CurrentDrive();
char LastDrive();
bool DriveExists(char letter);

// The full path of the first file found for `name` (wildcards allowed): as
// given, in the current directory, along PATH, then under the home directory
// (in ascending path order, skipping work directories); empty when none.
std::string LocateFile(std::string_view name);

}  // namespace textutil
