// A directory of the run's own under the system's temporary folder, where
// the numbered member files are written and removed again.
#pragma once
#include <string>

#include "host/dos_error.h"

namespace updater {

class PrivateDirectory {
 public:
  PrivateDirectory() = default;
  ~PrivateDirectory();  // removes the directory and what is left in it
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;

  // Makes a fresh directory (never one that exists already); a fatal
  // signal, which runs no exit procedure, still removes it.
  host::DosError Create();
  void Remove();
  const std::string& Path() const { return path_; }  // full DOS path; empty before Create

 private:
  std::string path_;
  int removeOnFatal_ = 0;  // the last-resort clean-up's entry
};

// Makes `dir` the current directory for its lifetime, then changes back.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;
  host::DosError Error() const { return error_; }

 private:
  std::string previous_;
  host::DosError error_ = 0;
};

}  // namespace updater
