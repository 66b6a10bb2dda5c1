// File-system operations by name, with DOS semantics and DOS error numbers.
#pragma once
#include <cstdint>
#include <string>

#include "host/dos_error.h"

namespace host {

// DOS attribute bits.
namespace attr {
constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kVolumeLabel = 0x08;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;
constexpr uint8_t kAnyFile = 0x3F;
}  // namespace attr

DosError EraseFile(const std::string& dosPath);
// Fails (5) when `to` exists, as DOS rename does.
DosError RenameFile(const std::string& from, const std::string& to);
// Puts `from` in the place of the existing file `to` in one step, so that no
// moment leaves neither; a read-only `to` is refused (5), as erasing it is.
DosError ReplaceFile(const std::string& from, const std::string& to);
// True when both paths name one existing file (the same inode).
bool IsSameFile(const std::string& dosA, const std::string& dosB);
DosError GetAttributes(const std::string& dosPath, uint8_t& attributes);
DosError SetAttributes(const std::string& dosPath, uint8_t attributes);
DosError GetFileDateTime(const std::string& dosPath, uint32_t& packed);
DosError SetFileDateTime(const std::string& dosPath, uint32_t packed);
DosError GetFileSize(const std::string& dosPath, int64_t& size);
// True when the name stands for something that is neither a file nor a
// directory (a FIFO, a device, a socket): opening it could wait for ever.
bool IsSpecialFile(const std::string& dosPath);

DosError MakeDirectory(const std::string& dosPath);
DosError RemoveDirectory(const std::string& dosPath);
DosError ChangeDirectory(const std::string& dosPath);
// The current directory in full DOS form ("\" separators, starting with "\").
std::string CurrentDirectory();

// Free bytes on the file system holding the path; -1 when it cannot be told.
int64_t DiskFree(const std::string& dosPath);

// Flushes the entries of the directory that holds the file `dosPath` to
// disk (after a rename into it).
DosError SyncDirectoryOf(const std::string& dosPath);

}  // namespace host
