// Shared test helpers: scratch directories, whole-file reads and writes, and
// running a built program with given standard input.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// The folder under the system's temporary folder that holds every scratch
// directory of this process. A watcher process removes it when this
// process ends, however it ends (a Ctrl-C, a kill, a crash), after ending
// the tmux servers whose sockets it holds and the pane process groups
// noted beside them (tmux_harness.h).
const std::filesystem::path& ProcessScratchRoot();

// A fresh directory inside ProcessScratchRoot(), removed (with all it
// holds) when the object goes; the process's current directory is restored
// too when the test changed it.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // Makes this directory the process's current directory until destruction.
  void Enter();

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
  bool entered_ = false;
};

std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);
// Everything that can still be read from `descriptor`, up to its end (it stays open).
std::string ReadToEnd(int descriptor);

struct RunResult {
  int exitCode = -1;   // exit status, or 128 + signal number
  std::string out;     // standard output
  std::string err;     // standard error
};

// Runs `program` with `args` in `workDir`, feeding `input` on standard input
// (a pipe, so the program sees scripted input), and collects its output.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& input = "", const std::filesystem::path& workDir = {});

}  // namespace testing_support
