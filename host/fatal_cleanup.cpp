// The last-resort clean-up registry: a fixed table of file steps that the
// fatal-signal handler runs with system calls on fixed buffers only.
//
// A slot is claimed (free -> busy) before its data are written and published
// (busy -> ready) only after, and taken back (ready -> busy) before its data
// are released, so a signal that comes in the middle sees either a whole
// entry or none. The handler never allocates, locks or calls into stdio.
#include "host/fatal_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>

#include "host/dos_path.h"

namespace host {
namespace {

// A run holds a handful at once (a rewrite, a file it created, a work
// directory and its parent); a registration beyond this is refused.
constexpr int kCapacity = 8;
constexpr size_t kNameCapacity = NAME_MAX + 1;
// Work directories are flat; a tree deeper than this is left in part.
constexpr int kTreeDepth = 8;
constexpr size_t kListingBytes = 4096;

enum SlotState : int { kFree, kBusy, kReady };
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads slot states");

enum class Step { kRemoveUnfinished, kRemoveEmptyFile, kRemoveTree, kRemoveEmptyDirectory };

struct Entry {
  std::atomic<int> state{kFree};
  Step step = Step::kRemoveEmptyFile;
  int directory = -1;  // the directory the name lies in, held open
  unsigned id = 0;     // grows with every registration: the newest has the largest
  char name[kNameCapacity] = {};
};

Entry entries[kCapacity];
std::atomic<unsigned> lastId{0};
alignas(struct dirent64) char listings[kTreeDepth][kListingBytes];

// The directory (host form) and the last component of a DOS path; false
// for a name the handler could not hold or must not touch.
bool SplitPath(const std::string& dosPath, std::string& directory, std::string& name) {
  std::string hostPath;
  if (HostPath(dosPath, hostPath) != 0) return false;
  while (hostPath.size() > 1 && hostPath.back() == '/') hostPath.pop_back();
  const size_t slash = hostPath.find_last_of('/');
  directory = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
  name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
  return !name.empty() && name != "." && name != ".." && name != "/" && name.size() < kNameCapacity;
}

// Publishes an entry for `path`; its id or 0.
int Publish(Step step, const std::string& path) {
  std::string directory, name;
  if (!SplitPath(path, directory, name)) return 0;
  for (Entry& entry : entries) {
    int expected = kFree;
    if (!entry.state.compare_exchange_strong(expected, kBusy)) continue;
    entry.directory = open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (entry.directory < 0) {
      entry.state.store(kFree);
      return 0;
    }
    entry.step = step;
    std::snprintf(entry.name, kNameCapacity, "%s", name.c_str());
    entry.id = ++lastId;
    entry.state.store(kReady, std::memory_order_release);
    return static_cast<int>(entry.id);
  }
  return 0;  // full: this step is left to the normal exit path alone
}

bool IsDotOrDotDot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

bool RemoveTreeAt(int parent, const char* name, int depth);

// Removes a non-directory, or a directory the listing did not mark as one.
bool RemoveEntryAt(int parent, const char* name, unsigned char type, int depth) {
  if (type == DT_DIR) return RemoveTreeAt(parent, name, depth);
  if (unlinkat(parent, name, 0) == 0) return true;
  return errno == EISDIR && RemoveTreeAt(parent, name, depth);
}

// Empties an open directory. Removing entries while reading may shift what
// the next read returns, so it reads again from the start until a pass
// finds nothing more it can remove.
void EmptyDirectory(int directory, int depth) {
  char* listing = listings[depth];
  for (bool removedAny = true; removedAny;) {
    removedAny = false;
    if (lseek(directory, 0, SEEK_SET) != 0) return;
    for (long got; (got = syscall(SYS_getdents64, directory, listing, kListingBytes)) > 0;) {
      for (long at = 0; at < got;) {
        const auto* found = reinterpret_cast<const struct dirent64*>(listing + at);
        at += found->d_reclen;
        if (!IsDotOrDotDot(found->d_name) && RemoveEntryAt(directory, found->d_name, found->d_type, depth + 1))
          removedAny = true;
      }
    }
  }
}

// A link in place of the directory is never opened through (O_NOFOLLOW)
// and is then removed as the link it is by the caller's unlinkat.
bool RemoveTreeAt(int parent, const char* name, int depth) {
  if (depth < kTreeDepth) {
    const int directory = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (directory < 0) return false;
    EmptyDirectory(directory, depth);
    close(directory);
  }
  return unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

void RunStep(const Entry& entry) {
  const int dir = entry.directory;
  switch (entry.step) {
    case Step::kRemoveUnfinished:
    case Step::kRemoveEmptyFile: {
      struct stat status;
      if (fstatat(dir, entry.name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode) &&
          (entry.step == Step::kRemoveUnfinished || status.st_size == 0))
        unlinkat(dir, entry.name, 0);
      return;
    }
    case Step::kRemoveTree:
      RemoveEntryAt(dir, entry.name, DT_UNKNOWN, 0);
      return;
    case Step::kRemoveEmptyDirectory:
      unlinkat(dir, entry.name, AT_REMOVEDIR);
      return;
  }
}

}  // namespace

int AddFatalRemoveUnfinished(const std::string& unfinished) {
  return Publish(Step::kRemoveUnfinished, unfinished);
}

int AddFatalRemoveEmptyFile(const std::string& file) { return Publish(Step::kRemoveEmptyFile, file); }

int AddFatalRemoveTree(const std::string& directory) { return Publish(Step::kRemoveTree, directory); }

int AddFatalRemoveEmptyDirectory(const std::string& directory) {
  return Publish(Step::kRemoveEmptyDirectory, directory);
}

void RemoveFatalCleanup(int id) {
  if (id <= 0) return;
  for (Entry& entry : entries) {
    if (entry.state.load(std::memory_order_acquire) != kReady || entry.id != static_cast<unsigned>(id)) continue;
    int expected = kReady;
    if (!entry.state.compare_exchange_strong(expected, kBusy)) return;
    close(entry.directory);
    entry.directory = -1;
    entry.state.store(kFree, std::memory_order_release);
    return;
  }
}

void RunFatalCleanup() {
  const int savedErrno = errno;
  for (unsigned below = UINT_MAX;;) {
    const Entry* newest = nullptr;
    for (const Entry& entry : entries)
      if (entry.state.load(std::memory_order_acquire) == kReady && entry.id < below &&
          (newest == nullptr || entry.id > newest->id))
        newest = &entry;
    if (newest == nullptr) break;
    below = newest->id;
    RunStep(*newest);
  }
  errno = savedErrno;
}

}  // namespace host
