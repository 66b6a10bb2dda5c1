// Output files whose names come from outside data (stored member names,
// block headers): no link is ever followed and no existing file written through.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/dos_error.h"
#include "host/dos_file.h"

namespace host {

// What makes two names one file.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// The identity of an open file; false when it cannot be told.
bool IdentityOf(const DosFile& file, FileIdentity& identity);

struct OutsideOutputRules {
  // Missing directories on the way are created (inside real directories only).
  bool makeDirectories = false;
  // An existing plain file of the name is replaced at Commit; otherwise it is
  // refused with 80 and left as it is.
  bool replaceExisting = false;
  // Files that must never be the output: the packet or archive being read.
  std::vector<FileIdentity> never;
};

// Creates the file by the rules: every directory on the way is opened
// without following a link (a link there is 5, a missing one 3 unless made);
// a link, device, FIFO or directory at the name, a read-only file and any
// file of `never` are refused with 5. A new file is created exclusively; a
// replaced one is written under a hidden name beside it and renamed over
// the old one at Commit, so the old file is never written through.
class OutsideOutput {
 public:
  OutsideOutput() = default;
  ~OutsideOutput();  // discards what was neither committed nor discarded
  OutsideOutput(const OutsideOutput&) = delete;
  OutsideOutput& operator=(const OutsideOutput&) = delete;

  DosError Create(const std::string& dosPath, const OutsideOutputRules& rules);
  DosFile& File() { return file_; }
  // True while the output stands under a hidden name to replace an old file.
  bool Replaces() const { return directory_ >= 0 && writtenName_ != name_; }
  // Closes the file (its date is set on the descriptor that was written) and
  // gives it its name, replacing the old file when there was one.
  DosError Commit();
  // Closes and removes what was written; an old file of the name stays.
  void Discard();

 private:
  void Release();

  DosFile file_;
  int directory_ = -1;       // the directory that holds the output, opened without links
  std::string name_;         // the output's name in it
  std::string writtenName_;  // the name written to: name_, or the hidden one of a replacement
};

}  // namespace host
