// An open file with DOS semantics: every failure comes back as a DOS error.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/dos_error.h"

namespace host {

enum class OpenMode { ReadOnly, WriteOnly, ReadWrite };

class DosFile {
 public:
  DosFile() = default;
  ~DosFile();  // closes without reporting
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;

  DosError Open(const std::string& dosPath, OpenMode mode);
  // Opens, for reading, the very file `other` has open, with a position of
  // its own: the same file even when its name has since been given to
  // another, so threads can each read their own part of one snapshot.
  DosError OpenAgain(const DosFile& other);
  // DOS "create" (read/write, position 0) of a new file: a plain file of the
  // name is replaced, anything else there (a link, a directory, a device) is
  // refused with 5. `mode` is the new file's permission bits before the umask.
  DosError Create(const std::string& dosPath, unsigned mode = 0666);
  DosError Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Reads up to `count` bytes at the current position; `got` < count only at end of file.
  DosError Read(void* buffer, size_t count, size_t& got);
  // Writes all `count` bytes or fails (a short write is an error: 101 when the disk is full).
  DosError Write(const void* buffer, size_t count);
  DosError Seek(int64_t position);
  DosError Position(int64_t& position) const;
  DosError Size(int64_t& size) const;
  DosError Truncate();  // at the current position
  DosError Sync();      // flushed to the disk (fsync)
  // The data written back to the disk and waited for, without the file
  // system's journal commit that makes a file's size and name last: enough
  // for a full disk or a failing write to show. `count` bytes from
  // `position`, or from there to the end when `count` is 0.
  DosError WriteBack(int64_t position = 0, int64_t count = 0);
  // Starts writing the data back without waiting, so that a flush to come
  // finds less to do; a failure shows again in that flush. `count` bytes
  // from `position`, or from there to the end when `count` is 0.
  void StartWriteBack(int64_t position = 0, int64_t count = 0);
  // Gives this file the permission bits, the group and, where this process
  // may, the owner of `other`: a file that replaces another keeps what its
  // user set. A group or owner this process may not give is left as it is.
  DosError TakePermissionsOf(const DosFile& other);

  // Reads up to `count` bytes at `position`, leaving the file position as it was.
  DosError ReadAt(int64_t position, void* buffer, size_t count, size_t& got);
  // Appends `count` bytes of this file from `position` at the target's
  // position (this file's position stays); 100 when this file ends first.
  DosError CopyRangeTo(DosFile& target, int64_t position, uint64_t count);

  // Packed DOS date (high 16 bits) and time (low 16 bits) of the file.
  DosError GetDateTime(uint32_t& packed) const;
  DosError SetDateTime(uint32_t packed);

  const std::string& Name() const { return name_; }  // as given to Open/Create

 private:
  // OutsideOutput creates its descriptors itself, without following links.
  friend class OutsideOutput;
  friend class FileLock;
  friend bool IdentityOf(const DosFile& file, struct FileIdentity& identity);
  void Adopt(int fd, const std::string& dosPath, const std::string& hostPath);

  int fd_ = -1;
  std::string name_;
  std::string hostName_;
  bool writable_ = false;
  bool pendingTime_ = false;  // a date set on a file still written is applied at Close
  uint32_t pendingPacked_ = 0;
};

}  // namespace host
