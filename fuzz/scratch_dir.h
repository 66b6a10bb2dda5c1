// The scratch directory of a fuzz target's process: made under the
// temporary folder ($TMPDIR) on first use, removed with all it holds when
// the process exits.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

namespace fuzz_support {

inline const std::filesystem::path& ScratchDir(const std::string& target) {
  struct Directory {
    explicit Directory(std::filesystem::path made) : path(std::move(made)) {
      std::filesystem::create_directories(path);
    }
    ~Directory() {
      std::error_code ignored;
      std::filesystem::current_path(path.parent_path(), ignored);  // not left standing inside it
      std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
  };
  static const Directory dir(std::filesystem::temp_directory_path() /
                             ("fuzz_" + target + "." + std::to_string(getpid())));
  return dir.path;
}

}  // namespace fuzz_support
