// A directory of the run's own under the system's temporary folder, where
// the numbered member files are written and removed again.
#pragma once
#include <string>

#include "host/dos_error.h"

namespace updater {

class RunDirectory {
 public:
  RunDirectory() = default;
  ~RunDirectory();  // removes the directory and what is left in it
  RunDirectory(const RunDirectory&) = delete;
  RunDirectory& operator=(const RunDirectory&) = delete;

  // Makes a fresh directory (never one that exists already); a fatal
  // signal, which runs no exit procedure, still removes it.
  host::DosError Create();
  void Remove();
  const std::string& Path() const { return path_; }  // full DOS path; empty before Create

 private:
  std::string path_;
  int removeOnFatal_ = 0;  // the last-resort clean-up's entry
};

}  // namespace updater
