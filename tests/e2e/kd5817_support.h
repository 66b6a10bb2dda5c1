// Helpers for the whole-program runs of kd5817: running it, dated files,
// seeded random content, and reading the date a file carries.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "test_support.h"

namespace kd_e2e {

using testing_support::ReadFileBytes;
using testing_support::RunResult;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

inline RunResult Kd(const std::vector<std::string>& args, const std::filesystem::path& dir,
                    const std::string& input = "") {
  return testing_support::RunProgram(PROGRAM_KD5817, args, input, dir);
}

struct LimitedRun {
  bool signalled = false;
  int exitCode = -1;
  std::string out;
};

// Runs kd5817 in `dir` with one resource limited to `limit` (RLIMIT_AS in
// bytes of address space, RLIMIT_FSIZE in bytes of file: a write past it
// fails instead of ending the program), `input` on standard input.
inline LimitedRun RunLimited(const std::vector<std::string>& args, const std::filesystem::path& dir, int resource,
                             rlim_t limit, const std::string& input = "") {
  int in[2], output[2];
  if (pipe(in) != 0) return {};
  if (pipe(output) != 0) {
    close(in[0]);
    close(in[1]);
    return {};
  }
  pid_t child = fork();
  if (child == 0) {
    int devNull = open("/dev/null", O_RDWR);
    dup2(in[0], 0);
    dup2(devNull, 2);
    dup2(output[1], 1);
    close(in[1]);
    close(output[0]);
    std::vector<char*> argv = {const_cast<char*>(PROGRAM_KD5817)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit rl = {limit, limit};
    if (chdir(dir.c_str()) != 0 || setrlimit(resource, &rl) != 0) _exit(126);
    execv(PROGRAM_KD5817, argv.data());
    _exit(127);
  }
  close(in[0]);
  close(output[1]);
  // The answers are a few keys: the pipe holds them before the program reads;
  // one lost would show in the output.
  [[maybe_unused]] const ssize_t sent = write(in[1], input.data(), input.size());
  close(in[1]);
  LimitedRun run;
  run.out = testing_support::ReadToEnd(output[0]);
  close(output[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.signalled = WIFSIGNALED(status);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

inline std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& ch : bytes) ch = static_cast<char>(random());
  return bytes;
}

// Sets the file's modification time to the given local date and time.
inline void SetLocalTime(const std::filesystem::path& file, int year, int month, int day, int hour = 12) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_isdst = -1;
  std::time_t t = std::mktime(&when);
  struct timespec times[2] = {{t, 0}, {t, 0}};
  utimensat(AT_FDCWD, file.c_str(), times, 0);
}

inline void WriteDated(const std::filesystem::path& file, const std::string& bytes, int year, int month, int day) {
  WriteFileBytes(file, bytes);
  SetLocalTime(file, year, month, day);
}

struct LocalDate {
  int year, month, day, hour, minute;
  bool operator==(const LocalDate&) const = default;
};

inline LocalDate DateOf(const std::filesystem::path& file) {
  struct stat status {};
  stat(file.c_str(), &status);
  std::tm when{};
  localtime_r(&status.st_mtime, &when);
  return {when.tm_year + 1900, when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min};
}

// The lines of a CR LF text.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The header lines of an encoded text.
inline std::vector<std::string> Headers(const std::string& text) {
  std::vector<std::string> headers;
  for (const std::string& line : Lines(text))
    if (line.size() == 60 && line.compare(1, 6, "KD5817") == 0) headers.push_back(line);
  return headers;
}

}  // namespace kd_e2e
