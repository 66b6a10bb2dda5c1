// Paths as they are shown and joined by the reader.
#include "reader/reader_run.h"

#include "textutil/strings.h"

namespace reader {

std::string ShownPath(std::string_view path) { return textutil::ReplaceChar(path, '\\', '/'); }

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
