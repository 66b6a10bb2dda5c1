// A scope in another current directory: the run's member files are written
// and added there, and the directory before is current again afterwards.
#pragma once
#include <string>

#include "host/dos_error.h"

namespace updater {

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
