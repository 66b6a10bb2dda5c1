// Entering a directory for a scope and going back at its end.
#include "updater/in_directory.h"

#include "host/dos_fs.h"

namespace updater {

InDirectory::InDirectory(const std::string& dir) : previous_(host::CurrentDirectory()) {
  error_ = host::ChangeDirectory(dir);
}

InDirectory::~InDirectory() {
  if (error_ == 0) host::ChangeDirectory(previous_);
}

}  // namespace updater
