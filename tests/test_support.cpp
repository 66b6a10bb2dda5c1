// Shared test helpers (see test_support.h).
#include "test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {
namespace {

// The watcher's clean-up: tmux servers, then the pane groups noted beside
// their sockets, then the folder ($1).
constexpr char kCleanUpScript[] =
    "for socket in \"$1\"/*/tmux; do [ -S \"$socket\" ] && tmux -S \"$socket\" kill-server 2>/dev/null; done\n"
    "for group in \"$1\"/*/pane-group; do [ -f \"$group\" ] && kill -KILL -- \"-$(cat \"$group\")\" 2>/dev/null; done\n"
    "chmod -R u+rwx \"$1\" 2>/dev/null; rm -rf \"$1\"\n";

// A child that waits for this process to end and then cleans up. It learns
// of the end from a pipe whose only writing end this process holds (closed
// on exec, so the programs tests run do not hold it): the read sees the end
// of the pipe however the process ends, whichever of its threads made the
// watcher. It runs in a process group of its own, so a Ctrl-C at the suite
// does not reach it.
void StartWatcher(const std::string& root) {
  int ended[2];
  if (pipe2(ended, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const pid_t child = fork();
  if (child != 0) {
    close(ended[0]);
    return;  // ended[1] stays open for as long as this process lives
  }
  setpgid(0, 0);
  signal(SIGINT, SIG_IGN);
  signal(SIGTERM, SIG_IGN);
  signal(SIGHUP, SIG_IGN);
  const int null = open("/dev/null", O_RDWR);
  for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
  close(ended[1]);
  if (dup2(ended[0], 3) != 3) _exit(127);
  close_range(4, ~0U, 0);
  if (chdir("/") != 0) _exit(127);
  char byte;
  for (ssize_t got; (got = read(3, &byte, 1)) != 0;)
    if (got < 0 && errno != EINTR) break;
  close(3);
  execl("/bin/sh", "sh", "-c", kCleanUpScript, "watcher", root.c_str(), static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

const std::filesystem::path& ProcessScratchRoot() {
  static const std::filesystem::path root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vsk.XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    StartWatcher(pattern);
    return std::filesystem::path(pattern);
  }();
  return root;
}

ScratchDir::ScratchDir() {
  std::string pattern = (ProcessScratchRoot() / "XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // Leaves the directory before it is deleted. The error_code overloads keep the destructor from
  // throwing.
  if (entered_) std::filesystem::current_path(previous_, ec);
  // Read-only files and directories made by tests must not stop the clean-up.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // Runs before the iterator steps on, so a directory without owner access is opened up before
    // the walk descends into it.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(path_, ec);
}

void ScratchDir::Enter() {
  // Only the first call saves the old directory; a second Enter would otherwise record the scratch
  // directory as the place to return to.
  if (!entered_) previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
  entered_ = true;
}

std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::string ReadToEnd(int descriptor) {
  std::string bytes;
  char buffer[4096];
  // End of input comes only when each copy of a pipe's write end is closed, so a caller must close
  // its own copy first. A read error also ends the loop, keeping the bytes gathered so far.
  for (ssize_t n; (n = read(descriptor, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
  return bytes;
}

void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& input, const std::filesystem::path& workDir) {
  signal(SIGPIPE, SIG_IGN);  // a program that stops reading early must not kill the test
  int inPipe[2], outPipe[2], errPipe[2];
  if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0)
    throw std::runtime_error("pipe failed");
  // Made before the fork: the child of a test with threads only calls what
  // is safe there.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    dup2(inPipe[0], 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    if (!workDir.empty() && chdir(workDir.c_str()) != 0) _exit(127);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(inPipe[0]);
  close(outPipe[1]);
  close(errPipe[1]);
  RunResult result;
  size_t fed = 0;
  if (input.empty()) {
    close(inPipe[1]);
    inPipe[1] = -1;
  } else {
    fcntl(inPipe[1], F_SETFL, O_NONBLOCK);
  }
  bool outOpen = true, errOpen = true;
  char buffer[65536];
  while (outOpen || errOpen) {
    pollfd fds[3];
    int n = 0;
    int outIdx = -1, errIdx = -1, inIdx = -1;
    if (outOpen) { fds[n] = {outPipe[0], POLLIN, 0}; outIdx = n++; }
    if (errOpen) { fds[n] = {errPipe[0], POLLIN, 0}; errIdx = n++; }
    if (inPipe[1] >= 0) { fds[n] = {inPipe[1], POLLOUT, 0}; inIdx = n++; }
    if (poll(fds, n, -1) < 0) continue;
    if (inIdx >= 0 && (fds[inIdx].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t w = write(inPipe[1], input.data() + fed, input.size() - fed);
      if (w > 0) fed += static_cast<size_t>(w);
      if (w < 0 || fed == input.size()) { close(inPipe[1]); inPipe[1] = -1; }
    }
    if (outIdx >= 0 && (fds[outIdx].revents & (POLLIN | POLLHUP | POLLERR))) {
      ssize_t r = read(outPipe[0], buffer, sizeof buffer);
      if (r > 0) result.out.append(buffer, static_cast<size_t>(r)); else outOpen = false;
    }
    if (errIdx >= 0 && (fds[errIdx].revents & (POLLIN | POLLHUP | POLLERR))) {
      ssize_t r = read(errPipe[0], buffer, sizeof buffer);
      if (r > 0) result.err.append(buffer, static_cast<size_t>(r)); else errOpen = false;
    }
  }
  if (inPipe[1] >= 0) close(inPipe[1]);
  close(outPipe[0]);
  close(errPipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace testing_support
