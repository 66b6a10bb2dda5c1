// DOS path helpers: splitting, joining, extensions and directory tests over
// the host layer's DOS view; this host has no drive letters.
#include "textutil/paths.h"

#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "textutil/capacities.h"
#include "textutil/cp437_case.h"

namespace textutil {
namespace {

constexpr size_t kFileNameCapacity = 64;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Index just after the last "\", "/" or ":", 0 when there is none.
size_t NameStart(std::string_view path) {
  size_t at = path.find_last_of("\\/:");
  return at == std::string_view::npos ? 0 : at + 1;
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "X:" or "X:\" alone.
bool IsBareDrive(std::string_view path) {
  return (path.size() == 2 || (path.size() == 3 && IsSeparator(path[2]))) && IsDriveLetter(path[0]) &&
         path[1] == ':';
}

// A path naming a drive is kept as it is (the host refuses it later with
// "invalid drive"); any other path is expanded against the current directory.
std::string Expand(std::string_view path) {
  std::string text(path);
  return host::HasDriveLetter(text) ? text : host::FullPath(text);
}

bool IsExistingDirectory(std::string_view path) {
  if (path.empty() || path.find_first_of("?*") != std::string_view::npos) return false;
  uint8_t attributes = 0;
  return host::GetAttributes(std::string(path), attributes) == status::kOk &&
         (attributes & host::attr::kDirectory) != 0;
}

}  // namespace

std::string JustFilename(std::string_view path) { return CutTo(path.substr(NameStart(path)), kFileNameCapacity); }

std::string JustDirectory(std::string_view path) { return std::string(path.substr(0, NameStart(path))); }

std::string DriveRoot(std::string_view path) {
  if (host::HasDriveLetter(std::string(path))) return std::string(1, UpCase(path[0])) + ":\\";
  return "\\";
}

std::string AddBackslash(std::string_view path) {
  std::string result(path);
  if (!result.empty() && !IsSeparator(result.back()) && result.back() != ':') result += '\\';
  return result;
}

std::string RemoveBackslash(std::string_view path) {
  std::string result(path);
  bool root = result.size() == 1 || IsBareDrive(result);
  if (!root && !result.empty() && IsSeparator(result.back())) result.pop_back();
  return result;
}

std::string DirectoryOf(std::string_view path) {
  std::string_view last = path.substr(NameStart(path));
  // "." and ".." name directories, not files. A lone letter is a directory
  // name here, since no drive letters exist on this host.
  bool namesFile = last != "." && last != ".." && last.find_first_of(".?*") != std::string_view::npos;
  return AddBackslash(namesFile ? path.substr(0, NameStart(path)) : path);
}

std::string JoinPath(std::string_view dir, std::string_view name) {
  // Only the name's last part is used, so no name can lead out of `dir`;
  // "." and ".." add nothing and leave the directory itself.
  std::string_view last = name.substr(NameStart(name));
  if (last == "." || last == "..") last = {};
  std::string directory = UpperStr(DirectoryOf(dir));
  std::string joined = AddBackslash(directory) + std::string(last);
  return Expand(joined.empty() ? "." : joined);
}

bool HasExtension(std::string_view name, size_t& dotPosition) {
  size_t dot = name.find_last_of('.');
  size_t separator = name.find_last_of("\\/");
  if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator)) return false;
  dotPosition = dot;
  return true;
}

bool HasExtension(std::string_view name) {
  size_t dotPosition = 0;
  return HasExtension(name, dotPosition);
}

std::string DefaultExtension(std::string_view name, std::string_view ext) {
  return HasExtension(name) ? std::string(name) : std::string(name) + "." + std::string(ext);
}

std::string ForceExtension(std::string_view name, std::string_view ext) {
  if (!ext.empty() && ext[0] == '.') ext.remove_prefix(1);
  size_t dotPosition = 0;
  std::string_view base = HasExtension(name, dotPosition) ? name.substr(0, dotPosition) : name;
  return std::string(base) + "." + CutTo(ext, 3);
}

bool IsDirectory(std::string_view path) {
  if (IsBareDrive(path)) return LastDrive() != kNoDrive && UpCase(path[0]) <= LastDrive();
  return IsExistingDirectory(RemoveBackslash(path));
}

bool IsDirectoryOrDrive(std::string_view path) {
  if (IsBareDrive(path)) return DriveExists(path[0]);
  return IsExistingDirectory(RemoveBackslash(path));
}

bool IsRootOf(std::string_view path) {
  std::string text = UpperStr(path);
  for (char& c : text)
    if (c == '/') c = '\\';
  return text == DriveRoot(path);
}

// The current drive is the root itself and no letter names a drive.
char CurrentDrive() { return kNoDrive; }
char LastDrive() { return kNoDrive; }
bool DriveExists(char) { return false; }

}  // namespace textutil
