// Parsing masks into 8.3 parts, matching names against them, expanding them
// over the directory search, and sorting the resulting file list.
#include "engine/masks.h"

#include <algorithm>
#include <new>
#include <tuple>
#include <utility>

#include "engine/packet_engine.h"
#include "host/dos_fs.h"
#include "host/dos_search.h"
#include "textutil/capacities.h"
#include "textutil/cp437_case.h"

namespace {

// The three limits add up to 79, the length NormaliseName cuts a path to.
constexpr size_t kDirKept = 67, kNameKept = 8, kExtKept = 4;  // extension with its dot
constexpr size_t kNameWidth = 8, kExtWidth = 3;
// The DOS attribute bits 0x01 to 0x20 without 0x10, the directory bit, so hidden and system files
// are asked for as well.
constexpr uint8_t kAnyButDirectory = 0x2F;

// Upper case, "\" separators, at most 79 characters.
std::string NormaliseName(const std::string& text) {
  std::string s = textutil::UpperStr(textutil::CutTo(text, textutil::kPathCapacity));
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

std::string WithoutDot(const std::string& ext) { return ext.empty() ? ext : ext.substr(1); }

// "?" from the "*" on, to the part's full width; what followed the "*" is lost.
std::string ExpandStar(const std::string& part, size_t width) {
  // With width 8, "AB*CD" has its star at 2 and becomes "AB" plus six "?". The subtraction below
  // cannot wrap, because callers pass parts already cut to the width.
  const size_t star = part.find('*');
  if (star == std::string::npos) return part;
  return part.substr(0, star) + std::string(width - star, '?');
}

// Changes back to the directory it was made in when it goes out of scope,
// however the expansion of a mask ends.
class DirectoryReturn {
 public:
  DirectoryReturn() : start_(host::CurrentDirectory()) {}
  ~DirectoryReturn() {
    if (changed_) host::ChangeDirectory(start_);
  }
  // A copy would change the directory back a second time, at the end of its own scope.
  DirectoryReturn(const DirectoryReturn&) = delete;
  DirectoryReturn& operator=(const DirectoryReturn&) = delete;
  host::DosError ChangeTo(const std::string& dir) {
    const host::DosError error = host::ChangeDirectory(dir);
    // Once set it stays set: a later change that fails must not cancel the return owed for an
    // earlier one.
    changed_ = changed_ || error == 0;
    return error;
  }

 private:
  std::string start_;
  bool changed_ = false;
};

// Appends the files one mask names; the status of the search.
uint16_t ExpandMask(PacketEngine& engine, const MaskEntry& mask, MaskList& files) {
  DirectoryReturn back;
  if (!mask.dir.empty()) {
    std::string dir = mask.dir;
    // A root keeps its backslash, since "C:" alone means the current directory of that drive;
    // "C:\DATA\" is passed on as "C:\DATA".
    const bool isRoot = dir == "\\" || (dir.size() == 3 && dir[1] == ':' && dir[2] == '\\');
    if (!isRoot && dir.back() == '\\') dir.pop_back();
    if (const host::DosError error = back.ChangeTo(dir)) return error;
  }
  // Found names carry no directory, so the mask's own is put back in front. It lacks its closing
  // separator when the split cut it at 67 characters.
  std::string prefix = mask.dir;
  if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != ':') prefix += '\\';

  host::DirectorySearch search;
  host::SearchRec found;
  host::DosError error = search.First(mask.name + "." + mask.ext, kAnyButDirectory, found);
  // Finding nothing at all is an error of this mask, while running out after the first file is the
  // normal end of the loop below.
  if (error != 0) return error == status::kNoMoreFiles ? status::kFileNotFound : error;
  for (; error == 0; error = search.Next(found))
    if (!engine.AddMaskPlain(prefix + found.name, files)) return status::kOutOfMemory;
  return 0;
}

}  // namespace

SplitNameView SplitMaskNameView(std::string_view text) {
  SplitNameView parts;
  const size_t lastSep = text.find_last_of("\\:");
  const size_t restStart = lastSep == std::string_view::npos ? 0 : lastSep + 1;
  parts.dir = text.substr(0, std::min(restStart, kDirKept));
  const std::string_view rest = text.substr(restStart);
  const size_t dot = rest.find('.');
  // Without a dot, npos is the largest size_t, so the minimum is the limit of 8.
  // "LONGFILENAME.TEXT" splits into "LONGFILE" and ".TEX".
  parts.name = rest.substr(0, std::min(dot, kNameKept));
  if (dot != std::string_view::npos) parts.ext = rest.substr(dot, kExtKept);
  return parts;
}

SplitName SplitMaskName(const std::string& text) {
  const SplitNameView parts = SplitMaskNameView(text);
  return {std::string(parts.dir), std::string(parts.name), std::string(parts.ext)};
}

void InitMaskList(MaskList& list) { list.head = list.tail = nullptr; }

void FreeMaskList(MaskList& list) {
  for (MaskEntry* entry = list.head; entry != nullptr;) {
    // Read before the delete, which takes the link away with the entry.
    MaskEntry* next = entry->next;
    delete entry;
    entry = next;
  }
  InitMaskList(list);
}

bool PacketEngine::AddMask(const std::string& mask, MaskList& list, bool expand) {
  SplitName parts;
  // Parsing comes before the allocation, so running out of memory here leaves no entry to release
  // and the list as it was.
  try {
    parts = SplitMaskName(NormaliseName(mask));
  } catch (const std::bad_alloc&) {
    PacketStatus = status::kOutOfMemory;
    return false;
  }
  MaskEntry* entry = new (std::nothrow) MaskEntry;
  if (entry == nullptr) return false;
  entry->dir = std::move(parts.dir);
  if (expand) {
    const bool noDot = parts.ext.empty();
    entry->name = parts.name.empty() ? std::string(kNameWidth, '?') : ExpandStar(parts.name, kNameWidth);
    entry->ext = noDot ? std::string(kExtWidth, '?') : ExpandStar(WithoutDot(parts.ext), kExtWidth);
  } else {
    entry->name = parts.name;
    entry->ext = WithoutDot(parts.ext);
  }
  if (list.head == nullptr) {
    list.head = entry;
  } else {
    list.tail->next = entry;
  }
  list.tail = entry;
  return true;
}

bool MatchMask(const std::string& fileName, const MaskEntry& entry) {
  const SplitName file = SplitMaskName(fileName);
  std::string name = file.name, ext = WithoutDot(file.ext);
  // The loops below run over the mask's length only, so without this test the mask "AB" would
  // accept "ABC".
  if (name.size() > entry.name.size() || ext.size() > entry.ext.size()) return false;
  // A mask without a directory matches files in any directory; otherwise the two must be
  // identical.
  if (!entry.dir.empty() && entry.dir != file.dir) return false;
  // Padding keeps the index below in range when the mask is longer. Against "ABC", the mask "ABC?"
  // meets a NUL that "?" accepts, while "ABCD" fails on it.
  name.resize(kNameWidth, '\0');
  ext.resize(kExtWidth, '\0');
  for (size_t i = 0; i < entry.name.size(); i++)
    if (entry.name[i] != '?' && entry.name[i] != name[i]) return false;
  for (size_t i = 0; i < entry.ext.size(); i++)
    if (entry.ext[i] != '?' && entry.ext[i] != ext[i]) return false;
  return true;
}

bool MatchesSelection(const std::string& fileName, const MaskList& list) {
  if (list.head == nullptr) return true;
  // MatchMask compares case and separators exactly, so the name gets the same treatment AddMask
  // gives its masks.
  const std::string name = NormaliseName(fileName);
  for (const MaskEntry* entry = list.head; entry != nullptr; entry = entry->next)
    if (MatchMask(name, *entry)) return true;
  return false;
}

void PacketEngine::ExpandMasks(const MaskList& masks, MaskList& files) {
  PacketStatus = 0;
  try {
    // The first mask that fails ends the expansion, and its status is the one left for the caller.
    for (const MaskEntry* mask = masks.head; mask != nullptr && PacketStatus == 0; mask = mask->next)
      PacketStatus = ExpandMask(*this, *mask, files);
  } catch (const std::bad_alloc&) {
    PacketStatus = status::kOutOfMemory;
  }
  // Only running out of memory discards the list; after other errors the files already found stay
  // in it.
  if (PacketStatus == status::kOutOfMemory) FreeMaskList(files);
}

void SortFileList(MaskList& files) {
  // The tuples hold references, so comparing two entries copies no strings.
  const auto key = [](const MaskEntry* e) { return std::tie(e->dir, e->name, e->ext); };
  // Selection sort: B, C, A becomes A, C, B and then A, B, C. Everything before `from` is already
  // in its final place.
  for (MaskEntry* from = files.head; from != nullptr; from = from->next) {
    MaskEntry* smallest = from;
    for (MaskEntry* other = from->next; other != nullptr; other = other->next)
      if (key(other) < key(smallest)) smallest = other;
    if (smallest != from) {
      std::swap(from->dir, smallest->dir);
      std::swap(from->name, smallest->name);
      std::swap(from->ext, smallest->ext);
    }
  }
}
