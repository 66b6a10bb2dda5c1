// Environment variables, the PATH search and the program's own file.
#include "host/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "host/dos_path.h"

namespace host {
namespace {

bool IsRegularFile(const std::string& hostPath) {
  struct stat info;
  return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The host path of `dosPath` when it names an existing regular file.
bool FindFile(const std::string& dosPath, std::string& hostPath) {
  return HostPath(dosPath, hostPath) == status::kOk && !hostPath.empty() && IsRegularFile(hostPath);
}

}  // namespace

std::string GetEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value == nullptr ? "" : value;
}

std::vector<std::string> PathDirectories() {
  std::vector<std::string> directories;
  std::string path = GetEnvironment("PATH");
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    directories.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return directories;
}

// A name with a directory part is only looked up where it points; an empty
// PATH entry stands for the current directory, as on POSIX.
std::string SearchPath(const std::string& name) {
  if (name.empty()) return "";
  std::string hostPath;
  if (FindFile(name, hostPath)) return DosPathFromHost(hostPath);
  if (name.find_first_of("\\/") != std::string::npos || HasDriveLetter(name)) return "";
  for (const std::string& directory : PathDirectories()) {
    std::string candidate = directory.empty() ? name : directory + "/" + name;
    if (FindFile(candidate, hostPath)) return DosPathFromHost(hostPath);
  }
  return "";
}

std::string ExecutablePath() {
  std::vector<char> buffer(256);
  for (;;) {
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return "";
    if (static_cast<size_t>(length) < buffer.size()) return DosPathFromHost(std::string(buffer.data(), length));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace host
