// The work directory: rules for where it lies, its work copies, and removing
// it with everything below it.
#include "archiver/work_dir.h"

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "archiver/stop.h"
#include "console/keyboard.h"
#include "host/dos_file.h"
#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/environment.h"
#include "host/fatal_cleanup.h"
#include "host/private_directory.h"
#include "host/status_codes.h"
#include "textutil/cp437_case.h"
#include "textutil/directory_walk.h"
#include "textutil/files.h"
#include "textutil/paths.h"
#include "textutil/short_string.h"

namespace vesk {
namespace {

constexpr char kWorkDirName[] = "$$FM$$";
constexpr size_t kCopyBlock = 65521;
// Work copies are masks again for the engine, whose directory part keeps 67 characters.
constexpr size_t kMaskDirectoryCapacity = 67;

// This host has no drive roots to share: the user's temporary folder stands in.
std::string TemporaryRoot() {
  std::string folder = host::GetEnvironment("TMPDIR");
  if (folder.empty() || !textutil::IsDirectory(host::DosPathFromHost(folder))) folder = "/tmp";
  return host::DosPathFromHost(folder);
}

std::string Joined(const std::string& dir, const std::string& name) { return textutil::AddBackslash(dir) + name; }

std::string ProblemText(host::PrivateDirectoryCheck check) {
  switch (check) {
    case host::PrivateDirectoryCheck::kNotADirectory: return "is not a directory";
    case host::PrivateDirectoryCheck::kSymbolicLink: return "is a symbolic link";
    case host::PrivateDirectoryCheck::kOtherOwner: return "belongs to another user";
    default: return "cannot be created";
  }
}

}  // namespace

namespace {

// Makes (or checks) a private directory; a refusal stops the run.
void MakeOurs(RunState& run, std::string dir) {
  const host::PrivateDirectoryCheck check = host::MakePrivateDirectory(dir);
  if (check == host::PrivateDirectoryCheck::kReady) return;
  run.WorkDir.clear();  // not ours: the exit procedure must leave it alone
  StopRun(run, "Work directory " + dir + " " + ProblemText(check));
}

}  // namespace

// The user's temporary folder is shared by every run of every program, so a
// run there works in a directory of its own, "R" and its process number,
// inside the private "$$FM$$": two runs at once never empty or fill each
// other's work copies. Files left directly in "$$FM$$" are a leftover and
// are emptied; "$$FM$$" itself goes when the last run leaves it empty.
void SetUpWorkDir(RunState& run, bool create) {
  const std::string shared = Joined(TemporaryRoot(), kWorkDirName);
  const std::string pktmp = host::GetEnvironment("PKTMP");
  const bool leftover = textutil::IsDirectory(shared);
  const bool inTemporaryFolder = leftover || pktmp.empty() || !textutil::IsDirectory(pktmp);
  run.WorkDir = inTemporaryFolder ? Joined(shared, "R" + std::to_string(getpid()))
                                  : Joined(textutil::RemoveBackslash(host::FullPath(pktmp)), kWorkDirName);
  if (run.WorkDir.size() + 1 > kMaskDirectoryCapacity) {
    const std::string refused = inTemporaryFolder ? shared : run.WorkDir;
    run.WorkDir.clear();
    StopRun(run, "Work directory " + refused + " has too long a path");
  }
  run.SharedWorkDir = inTemporaryFolder ? shared : std::string();
  // A leftover is checked before it is emptied: it could be a link to someone's files.
  if (inTemporaryFolder && (create || leftover)) MakeOurs(run, shared);
  if (leftover) {
    textutil::ClearAttributesIn(shared);
    textutil::DeleteAllIn(Joined(shared, "*.*"));
  }
  if (create || textutil::IsDirectory(run.WorkDir)) {
    MakeOurs(run, run.WorkDir);
    // A fatal signal skips the exit procedure: the same removal, newest first.
    if (!run.SharedWorkDir.empty()) run.SharedWorkDirOnFatal = host::AddFatalRemoveEmptyDirectory(run.SharedWorkDir);
    run.WorkDirOnFatal = host::AddFatalRemoveTree(run.WorkDir);
  }
}

host::DosError CopyFile(console::Console& con, const std::string& source, const std::string& destination) {
  host::DosFile input, output;
  uint32_t stamp = 0;
  if (host::DosError error = input.Open(source, host::OpenMode::ReadOnly)) return error;
  if (host::DosError error = input.GetDateTime(stamp)) return error;
  if (host::DosError error = output.Create(destination)) return error;
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[kCopyBlock]);
  for (;;) {
    size_t got = 0;
    if (host::DosError error = input.Read(buffer.get(), kCopyBlock, got)) return error;
    if (got == 0) break;
    if (host::DosError error = output.Write(buffer.get(), got)) return error;
    if (console::KeyWaiting(con)) return status::kUserAbort;
  }
  return output.SetDateTime(stamp);
}

void PrepareWorkCopies(RunState& run) {
  PacketEngine& engine = run.engine;
  if (run.Items.empty()) {
    engine.PacketStatus = status::kEmptySelection;
    return;
  }
  engine.PacketStatus = 0;
  OwnedMaskList masks;
  for (const std::string& item : run.Items)
    if (!engine.AddMaskExpanded(item, masks)) StopRun(run, "Insufficient memory");
  OwnedMaskList found;
  engine.ExpandMasks(masks, found);
  if (engine.PacketStatus != 0) {
    run.Selection = std::move(masks);  // the add expands them again and reports the failure
    return;
  }
  const std::string packet = textutil::UpperStr(host::FullPath(run.PacketFileName));
  std::vector<std::string> copies;
  for (const MaskEntry* file = found->head; file; file = file->next) {
    const std::string name = file->ext.empty() ? file->name : file->name + "." + file->ext;
    const std::string source = file->dir + name;
    // The packet itself is never a member of itself.
    if (textutil::UpperStr(host::FullPath(source)) == packet) continue;
    const std::string destination = Joined(run.WorkDir, name);
    if (CopyFile(run.con, source, destination) != 0) StopRun(run, "Error preparing file .. " + destination);
    // Files of one name from two directories share one copy (the later
    // one's); listed once, it is one candidate and one member.
    if (std::find(copies.begin(), copies.end(), destination) == copies.end()) copies.push_back(destination);
  }
  OwnedMaskList selection;
  for (const std::string& copy : copies)
    if (!engine.AddMaskPlain(copy, selection)) StopRun(run, "Insufficient memory");
  run.Selection = std::move(selection);
}

void RemoveWorkDir(RunState& run, const std::string& directory) {
  if (run.WorkDir.empty() || !textutil::IsDirectory(run.WorkDir)) return;
  host::ChangeDirectory("\\");
  textutil::SortedList<std::string> tree;
  textutil::CollectDirectories(run.WorkDir, tree);
  std::vector<std::string> directories(tree.begin(), tree.end());
  // Deepest first: every directory comes before its parent.
  for (auto dir = directories.rbegin(); dir != directories.rend(); ++dir) {
    textutil::ClearAttributesIn(*dir);
    textutil::DeleteAllIn(*dir + "*.*");
    if (host::RemoveDirectory(textutil::RemoveBackslash(*dir)) != 0) break;
  }
  // Another run may still work in the shared folder: it then stays.
  if (!run.SharedWorkDir.empty()) host::RemoveDirectory(run.SharedWorkDir);
  host::RemoveFatalCleanup(run.WorkDirOnFatal);
  host::RemoveFatalCleanup(run.SharedWorkDirOnFatal);
  run.WorkDirOnFatal = run.SharedWorkDirOnFatal = 0;
  if (!directory.empty() && textutil::IsDirectory(directory)) host::ChangeDirectory(directory);
}

}  // namespace vesk
