// The command line of `vsk`: the subcommand, its operands and its options,
// and the exit codes every subcommand shares.
#pragma once
#include <string>
#include <vector>

namespace vsk {

constexpr int kExitOk = 0;
constexpr int kExitProblem = 1;
constexpr int kExitUsage = 2;

struct Invocation {
  std::string command;
  std::vector<std::string> operands;
  int sourcesEnd = -1;  // index of "--" among the operands (search), -1 when none
  bool help = false;
  bool json = false;
  bool force = false;
  bool utf8 = false;
  bool raw = false;
  bool caseBlind = false;  // grep -i
  bool namesOnly = false;  // grep -l
  std::string directory = ".";
};

// Parses argv; false (with `error` set) for an unknown option or a missing value.
bool ParseInvocation(int argc, char** argv, Invocation& invocation, std::string& error);

}  // namespace vsk
