// DOS paths over the host file system: drive letters, full-path expansion,
// case-insensitive resolution of existing components, and 8.3 names.
#include "host/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "host/dos_fs.h"
#include "host/name_case.h"

namespace host {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (IsSeparator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

bool EntryExists(const std::string& directory, const std::string& name) {
  struct stat info;
  std::string path = directory.empty() ? name : directory == "/" ? "/" + name : directory + "/" + name;
  return lstat(path.c_str(), &info) == 0;
}

// The host name of `name` inside `directory`: the exact name when it exists,
// otherwise the preferred of the names equal to it ignoring case (the upper
// and lower spellings are tried first, sparing a scan of a large directory).
// Empty when nothing matches.
std::string ResolveComponent(const std::string& directory, const std::string& name) {
  for (const std::string& spelling : {name, AsciiUpper(name), AsciiLower(name)})
    if (EntryExists(directory, spelling)) return spelling;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return "";
  std::string best;
  while (dirent* entry = readdir(dir)) {
    std::string candidate = entry->d_name;
    if (EqualsIgnoreCase(candidate, name) && (best.empty() || PreferredSpelling(candidate, best))) best = candidate;
  }
  closedir(dir);
  return best;
}

// Valid characters of a DOS file name part; bytes above 127 are allowed as
// code page characters.
bool IsDosNameCharacter(unsigned char c) {
  if (c < 0x21 || c == 0x7F) return false;
  static const std::string kForbidden = "\"*+,./:;<=>?[\\]|";
  return kForbidden.find(static_cast<char>(c)) == std::string::npos;
}

// DOS ignores trailing dots: "README." names README. "." and ".." and
// names of dots only stay as they are.
std::string WithoutTrailingDots(std::string part) {
  if (part != "." && part != ".." && part.find_first_not_of('.') != std::string::npos)
    part.erase(part.find_last_not_of('.') + 1);
  return part;
}

}  // namespace

bool HasDriveLetter(const std::string& dosPath) {
  return dosPath.size() >= 2 && dosPath[1] == ':' &&
         ((dosPath[0] >= 'A' && dosPath[0] <= 'Z') || (dosPath[0] >= 'a' && dosPath[0] <= 'z'));
}

std::string FullPath(const std::string& dosPath) {
  std::string path = HasDriveLetter(dosPath) ? dosPath.substr(2) : dosPath;
  std::vector<std::string> parts;
  if (path.empty() || !IsSeparator(path[0])) parts = SplitComponents(CurrentDirectory());
  for (const std::string& part : SplitComponents(path)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string full;
  for (const std::string& part : parts) full += "\\" + part;
  if (full.empty() || (!path.empty() && IsSeparator(path.back()))) full += "\\";
  return full;
}

DosError HostPath(const std::string& dosPath, std::string& hostPath) {
  hostPath.clear();
  if (HasDriveLetter(dosPath)) return status::kInvalidDrive;
  bool absolute = !dosPath.empty() && IsSeparator(dosPath[0]);
  std::string resolved = absolute ? "/" : "";
  bool resolving = true;  // once a component is missing, the rest cannot exist
  for (std::string part : SplitComponents(dosPath)) {
    part = WithoutTrailingDots(part);
    std::string name = part;
    if (resolving && part != "." && part != "..") {
      std::string found = ResolveComponent(resolved, part);
      if (found.empty())
        resolving = false;
      else
        name = found;
    }
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    resolved += name;
  }
  if (!dosPath.empty() && IsSeparator(dosPath.back()) && resolved.back() != '/') resolved += '/';
  hostPath = resolved;
  return status::kOk;
}

std::string SpeltName(const std::string& dosPath) {
  std::vector<std::string> parts = SplitComponents(dosPath);
  return parts.empty() ? std::string() : WithoutTrailingDots(parts.back());
}

std::string DosPathFromHost(const std::string& hostPath) {
  std::string dosForm = hostPath;
  for (char& c : dosForm)
    if (c == '/') c = '\\';
  return FullPath(dosForm);
}

bool IsDosName(const std::string& name) {
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (dot != std::string::npos && extension.empty()) return false;
  for (unsigned char c : base + extension)
    if (!IsDosNameCharacter(c)) return false;
  return true;
}

std::string ShownPath(std::string_view path) {
  std::string shown(path);
  for (char& c : shown)
    if (c == '\\') c = '/';
  return shown;
}

}  // namespace host
