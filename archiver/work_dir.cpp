// The work directory: rules for where it lies, its work copies, and removing
// it with everything below it.
#include "archiver/work_dir.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "archiver/failed_item.h"
#include "archiver/prepare_file.h"
#include "archiver/stop.h"
#include "console/keyboard.h"
#include "host/dos_file.h"
#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/dos_search.h"
#include "host/environment.h"
#include "host/fatal_cleanup.h"
#include "host/private_directory.h"
#include "host/status_codes.h"
#include "textutil/capacities.h"
#include "textutil/cp437_case.h"
#include "textutil/directory_walk.h"
#include "textutil/files.h"
#include "textutil/paths.h"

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

// The place that holds the runs' directories when nobody else could have
// made it: "$$FM$$" in PKTMP, or a folder of the user's own in the
// temporary folder. A name taken by somebody else, or by a link, gives way
// to a fresh private place beside it; empty when none can be made.
std::string PrivatePlace(const std::string& named, bool& fresh) {
  fresh = false;
  if (host::MakePrivateDirectory(named) == host::PrivateDirectoryCheck::kReady) return named;
  fresh = true;
  return host::MakeFreshPrivateDirectory(named + "-");
}

// Removes a directory with everything below it, deepest first; the current
// directory is left at the root. False when a directory stays.
bool RemoveTree(const std::string& root) {
  host::ChangeDirectory("\\");
  textutil::SortedList<std::string> tree;
  textutil::CollectDirectories(root, tree);
  std::vector<std::string> directories(tree.begin(), tree.end());
  for (auto dir = directories.rbegin(); dir != directories.rend(); ++dir) {
    textutil::ClearAttributesIn(*dir);
    textutil::DeleteAllIn(*dir + "*.*");
    if (host::RemoveDirectory(textutil::RemoveBackslash(*dir)) != 0) return false;
  }
  return true;
}

// A run killed outright (SIGKILL, a power cut) leaves its directory, full
// copies of the operator's files: the next run removes those of runs no
// longer alive.
void RemoveDeadRunDirectories(const std::string& place) {
  host::DirectorySearch search;
  host::SearchRec found;
  std::vector<std::string> dead;
  for (host::DosError error = search.First(Joined(place, "R*"), host::attr::kDirectory, found); error == 0;
       error = search.Next(found)) {
    const std::string digits = found.name.substr(1);
    if (!(found.attributes & host::attr::kDirectory) || digits.empty() ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    if (pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH) dead.push_back(Joined(place, found.name));
  }
  const std::string current = host::CurrentDirectory();
  for (const std::string& dir : dead) RemoveTree(dir);
  host::ChangeDirectory(current);
}

// `destination` with the date and time of `source` and, unless it is a
// placeholder, its bytes; a key typed stops the copy.
host::DosError CopyDated(console::Console& con, const std::string& source, const std::string& destination,
                         bool placeholder) {
  host::DosFile input, output;
  uint32_t stamp = 0;
  if (host::DosError error = input.Open(source, host::OpenMode::ReadOnly)) return error;
  if (host::DosError error = input.GetDateTime(stamp)) return error;
  if (host::DosError error = output.Create(destination)) return error;
  std::unique_ptr<uint8_t[]> buffer(new uint8_t[kCopyBlock]);
  while (!placeholder) {
    size_t got = 0;
    if (host::DosError error = input.Read(buffer.get(), kCopyBlock, got)) return error;
    if (got == 0) break;
    if (host::DosError error = output.Write(buffer.get(), got)) return error;
    if (console::KeyWaiting(con)) return status::kUserAbort;
  }
  return output.SetDateTime(stamp);
}

}  // namespace

// The temporary folder is shared by every user and every run, so a run works
// in a directory of its own, "R" and its process number, inside a place
// private to its user ("$$FM$$" in PKTMP, else "$$FM$$-" and the user's
// number in the temporary folder): two runs at once never empty or fill
// each other's copies, and nobody else can block the run or see into it.
// Files left directly in the place are a leftover and are emptied; the
// place goes when the last run leaves it empty.
void SetUpWorkDir(RunState& run, bool create) {
  const std::string pktmp = host::GetEnvironment("PKTMP");
  const bool inPktmp = !pktmp.empty() && textutil::IsDirectory(pktmp);
  const std::string named = inPktmp ? Joined(textutil::RemoveBackslash(host::FullPath(pktmp)), kWorkDirName)
                                    : Joined(TemporaryRoot(), std::string(kWorkDirName) + "-" + host::UserNumber());
  const std::string runName = "R" + std::to_string(getpid());
  if (Joined(named, runName).size() + 1 > kMaskDirectoryCapacity)
    StopRun(run, "Work directory " + host::ShownPath(named) + " has too long a path");
  if (!create && !textutil::IsDirectory(named)) return;
  bool fresh = false;
  const std::string place = PrivatePlace(named, fresh);
  if (place.empty()) StopRun(run, "Work directory " + host::ShownPath(named) + " cannot be created");
  run.WorkPlace = place;
  run.WorkPlaceOnFatal = host::AddFatalRemoveEmptyDirectory(place);
  run.WorkDir = Joined(place, runName);
  if (run.WorkDir.size() + 1 > kMaskDirectoryCapacity) {
    run.WorkDir.clear();
    StopRun(run, "Work directory " + host::ShownPath(place) + " has too long a path");
  }
  if (!fresh) {
    textutil::ClearAttributesIn(place);
    textutil::DeleteAllIn(Joined(place, "*.*"));
    RemoveDeadRunDirectories(place);
  }
  // A fatal signal skips the exit procedure: the same removal, newest first.
  run.WorkDirOnFatal = host::AddFatalRemoveTree(run.WorkDir);
  const host::PrivateDirectoryCheck made = host::MakePrivateDirectoryIn(place, run.WorkDir);
  if (made != host::PrivateDirectoryCheck::kReady) {
    run.WorkDir.clear();  // not ours: the exit procedure must leave it alone
    StopRun(run, "Work directory " + host::ShownPath(Joined(place, runName)) + " cannot be created");
  }
}

// A file the size question may skip is not copied: its copy starts empty
// with the file's date and time, all that the mask expansion and the
// newer-than test look at, and the preparation reads the file itself once
// the operator answers Y. So a file far over the limit costs neither the
// time nor the disk of a copy that may be thrown away, and what the run
// prints stays as it was.
host::DosError MakeWorkCopy(RunState& run, const std::string& source, const std::string& copy) {
  // A name copied before (a file of that name in another directory) is the later file's now.
  std::erase_if(run.DeferredCopies, [&copy](const DeferredCopy& d) { return host::IsSameFile(d.copy, copy); });
  int64_t size = 0;
  const bool deferred = host::GetFileSize(source, size) == 0 && size >= kSizeLimit;
  const host::DosError error = CopyDated(run.con, source, copy, deferred);
  if (error == 0 && deferred) run.DeferredCopies.push_back({copy, host::FullPath(source)});
  return error;
}

std::string DeferredSource(const RunState& run, const std::string& copy) {
  for (const DeferredCopy& deferred : run.DeferredCopies)
    if (host::IsSameFile(deferred.copy, copy)) return deferred.source;
  return {};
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
    run.FailedFile = DescribeFailedItem(engine, run.Items);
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
    if (MakeWorkCopy(run, source, destination) != 0) StopRun(run, "Error preparing file .. " + destination);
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
  if (!run.WorkDir.empty() && textutil::IsDirectory(run.WorkDir)) RemoveTree(run.WorkDir);
  // Another run may still work in the place: it then stays.
  if (!run.WorkPlace.empty()) host::RemoveDirectory(run.WorkPlace);
  host::RemoveFatalCleanup(run.WorkDirOnFatal);
  host::RemoveFatalCleanup(run.WorkPlaceOnFatal);
  run.WorkDirOnFatal = run.WorkPlaceOnFatal = 0;
  if (!directory.empty() && textutil::IsDirectory(directory)) host::ChangeDirectory(directory);
}

}  // namespace vesk
