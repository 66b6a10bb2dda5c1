// Paths as they are shown and joined by the reader.
#include "reader/reader_run.h"

#include "host/dos_path.h"
#include "textutil/strings.h"

namespace reader {

// An existing path is shown as the host spells it: a setting read in
// capitals still shows the folder's own name.
std::string ShownPath(std::string_view path) {
  std::string hostPath;
  if (!path.empty() && host::HostPath(std::string(path), hostPath) == status::kOk) return hostPath;
  return textutil::ReplaceChar(path, '\\', '/');
}

std::string FileNameOf(std::string_view path) {
  const size_t cut = path.find_last_of("\\/");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string DirectoryOf(std::string_view setting) {
  std::string directory = ShownPath(setting);
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return directory.empty() ? "." : directory;
}

}  // namespace reader
