// The run directory: made fresh under the temporary folder with
// a name no other directory has, emptied and removed at the end.
#include "updater/run_directory.h"

#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/environment.h"
#include "host/fatal_cleanup.h"
#include "host/private_directory.h"
#include "host/status_codes.h"
#include "textutil/files.h"
#include "textutil/paths.h"

namespace updater {

RunDirectory::~RunDirectory() { Remove(); }

host::DosError RunDirectory::Create() {
  std::string base = host::GetEnvironment("TMPDIR");
  if (base.empty() || !textutil::IsDirectory(base)) base = "/tmp";
  // A directory made under a name nobody has used: one that exists already
  // may hold anything, another run's files among them.
  const std::string path = host::MakeFreshPrivateDirectory(host::FullPath(textutil::AddBackslash(base) + "VUPD"));
  if (path.empty()) return status::kAccessDenied;
  path_ = path;
  removeOnFatal_ = host::AddFatalRemoveTree(path_);
  return 0;
}

void RunDirectory::Remove() {
  if (path_.empty()) return;
  textutil::DeleteAllIn(textutil::AddBackslash(path_) + "*.*");
  host::RemoveDirectory(path_);
  path_.clear();
  host::RemoveFatalCleanup(removeOnFatal_);
  removeOnFatal_ = 0;
}

}  // namespace updater
