// Opening the named file: a directory or a missing file is "not found", an
// empty one is refused before anything else happens.
#include "kd5817/source_file.h"

#include <algorithm>

#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "kd5817/error_report.h"

namespace kd {

std::string UpperCase(std::string text) {
  for (char& ch : text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return text;
}

std::string FullDosPath(const std::string& path) {
  // A drive letter names no drive here, but messages about it still show it.
  std::string drive = host::HasDriveLetter(path) ? path.substr(0, 2) : std::string();
  return UpperCase(drive + host::FullPath(path));
}

SourceName ExpandSourceName(const std::string& path) {
  SourceName name;
  name.fullPath = FullDosPath(path);
  size_t slash = name.fullPath.find_last_of('\\');
  std::string fileName = slash == std::string::npos ? name.fullPath : name.fullPath.substr(slash + 1);
  // Host names longer than 8.3 keep their first 8 name and 3 extension characters.
  size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos) dot = fileName.size();
  name.baseName = fileName.substr(0, std::min<size_t>(dot, 8));
  name.extension = fileName.substr(dot, 4);
  return name;
}

bool IsExistingFile(const std::string& name) {
  uint8_t attributes = 0;
  return host::GetAttributes(name, attributes) == 0 && !(attributes & host::attr::kDirectory);
}

void OpenSource(KdRun& run) {
  SourceName name = ExpandSourceName(run.options.path);
  run.sourcePath = name.fullPath;
  run.sourceShown = host::ShownPath(run.options.path);
  run.baseName = name.baseName;
  run.extension = name.extension;
  // The file is opened under the name as given: the upper-case form may match another file.
  uint8_t attributes = 0;
  host::DosError error = host::GetAttributes(run.options.path, attributes);
  if (error == status::kInvalidDrive) ReportError(run, status::kInvalidDrive, run.sourceShown);
  if (error != 0 || (attributes & (host::attr::kDirectory | host::attr::kVolumeLabel)))
    ReportError(run, code::kFileNotFound, run.sourceShown);
  if ((error = run.source.Open(run.options.path, host::OpenMode::ReadOnly)) != 0)
    ReportError(run, error, run.sourceShown);
  int64_t size = 0;
  if ((error = run.source.Size(size)) != 0) ReportError(run, error, run.sourceShown);
  if (size == 0) ReportError(run, code::kZeroByteFile, run.sourceShown);
}

}  // namespace kd
