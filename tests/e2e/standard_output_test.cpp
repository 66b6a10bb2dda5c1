// A program whose standard output cannot be written (a full device) fails:
// exit code 1 and a message on standard error, whatever it was doing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

struct Ended {
  // Stays -1 when no pipe can be made, which cannot pass for the expected 1.
  int exitCode = -1;
  std::string err;
};

// Runs the program in `dir` with standard output on /dev/full and no input.
Ended RunIntoFullDevice(const std::string& program, const std::vector<std::string>& args,
                        const std::filesystem::path& dir) {
  int errPipe[2];
  if (pipe(errPipe) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    const int full = open("/dev/full", O_WRONLY);
    const int none = open("/dev/null", O_RDONLY);
    // The change of directory comes before execv, so a relative program path would be looked up
    // from dir. _exit leaves the forked copy without running the test process's exit handlers or
    // flushing its buffers.
    if (full < 0 || none < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(none, 0);
    dup2(full, 1);
    dup2(errPipe[1], 2);
    close(errPipe[0]);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent's copy of the write end must be closed, or ReadToEnd would never reach the end of
  // the pipe.
  close(errPipe[1]);
  Ended ended;
  // Read before waiting: a child that fills the pipe would block, and waitpid would then never
  // return.
  ended.err = testing_support::ReadToEnd(errPipe[0]);
  close(errPipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A death by signal becomes 128 plus its number, for example 139 for signal 11, so a crash is
  // not taken for exit code 1.
  ended.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ended;
}

TEST(StandardOutput, AFullDeviceEndsEveryProgramWithOne) {
  testing_support::ScratchDir dir;
  testing_support::WriteFileBytes(dir / "A.PAS", "program a;\r\nbegin\r\nend.\r\n");
  std::filesystem::copy_file(std::filesystem::path(FIXTURES_DIR) / "packets" / "snippets.vsk", dir / "P.VSK");
  // Makes A.XX, which the kd5817 runs below read.
  ASSERT_EQ(testing_support::RunProgram(PROGRAM_KD5817, {"E", "A.PAS"}, "", dir.path()).exitCode, 0);
  std::filesystem::create_directory(dir / "OUT");
  struct Run {
    std::string program;
    std::vector<std::string> args;
    std::string message;
  };
  const Run runs[] = {
      {PROGRAM_VSK, {"list", "P.VSK"}, "vsk: cannot write to standard output"},
      {PROGRAM_VSK, {"test", "P.VSK"}, "vsk: cannot write to standard output"},
      {PROGRAM_VSK, {"extract", "../P.VSK"}, "vsk: cannot write to standard output"},
      {PROGRAM_KD5817, {"T", "A.XX"}, "kd5817: cannot write to standard output"},
      {PROGRAM_KD5817, {"D", "../A.XX"}, "kd5817: cannot write to standard output"},
      {PROGRAM_KD5817, {}, "kd5817: cannot write to standard output"},  // the usage text
      {PROGRAM_VESK, {}, "vesk: cannot write to standard output"},      // the usage text
      {PROGRAM_VUPDATE, {}, "vupdate: cannot write to standard output"},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.program + " " + (run.args.empty() ? "" : run.args[0]));
    // An argument starting with ../ marks a run that writes files. It starts in OUT, where A.PAS
    // does not already exist to raise the overwrite question. The empty test comes first because
    // back() needs an element.
    const bool inOut = !run.args.empty() && run.args.back().starts_with("../");
    const Ended ended = RunIntoFullDevice(run.program, run.args, inOut ? dir / "OUT" : dir.path());
    EXPECT_EQ(ended.exitCode, 1);
    EXPECT_NE(ended.err.find(run.message), std::string::npos) << ended.err;
  }
}

}  // namespace
