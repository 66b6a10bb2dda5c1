// The run directory: made fresh under the temporary folder with
// a name no other directory has, emptied and removed at the end.
#include "updater/run_directory.h"

#include <random>

#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/environment.h"
#include "host/fatal_cleanup.h"
#include "host/private_directory.h"
#include "host/status_codes.h"
#include "textutil/files.h"
#include "textutil/paths.h"

namespace updater {

namespace {
constexpr int kNameAttempts = 1000;
}  // namespace

RunDirectory::~RunDirectory() { Remove(); }

host::DosError RunDirectory::Create() {
  std::string base = host::GetEnvironment("TMPDIR");
  if (base.empty() || !textutil::IsDirectory(base)) base = "/tmp";
  host::DosError error = status::kAccessDenied;
  std::random_device seed;
  const unsigned start = seed();
  // A name taken already, by anybody, fails to be made, so the next one is
  // tried: an existing directory of that name may hold anything, another
  // run's files among them.
  for (int attempt = 0; attempt < kNameAttempts && error != 0; attempt++) {
    const std::string name = "VUPD" + std::to_string((start + attempt) % 10000) + ".TMP";
    const std::string path = host::FullPath(textutil::AddBackslash(base) + name);
    if (host::MakeNewPrivateDirectory(path)) {
      error = 0;
      path_ = path;
      removeOnFatal_ = host::AddFatalRemoveTree(path_);
    }
  }
  return error;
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
