// vsk: reads the packets of a snippet collection on Linux: list, test,
// extract, cat, search, grep and export, with the exit codes 0, 1 and 2.
#include <cstdio>

#include "host/standard_output.h"
#include "host/stop_signals.h"
#include "tools/vsk/command_registry.h"
#include "tools/vsk/reporting.h"

namespace {

// `command` is nullptr for the overview.
int Usage(const vsk::Command* command, const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "vsk: %s\n", problem.c_str());
  const std::string_view text = command != nullptr ? command->help : vsk::OverviewHelp();
  std::fwrite(text.data(), 1, text.size(), stderr);
  return vsk::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  // A listing that never reached its reader is no success.
  host::CheckStandardOutputAtExit("vsk");
  host::InstallSignalPath();
  vsk::Invocation invocation;
  std::string error;
  const bool parsed = vsk::ParseInvocation(argc, argv, invocation, error);
  const vsk::Command* command = vsk::FindCommand(invocation.command);
  if (invocation.help && (invocation.command.empty() || command != nullptr)) {
    vsk::WriteOut(command != nullptr ? command->help : vsk::OverviewHelp());
    return vsk::kExitOk;
  }
  if (invocation.command.empty()) return Usage(nullptr, parsed ? "no command given" : error);
  if (command == nullptr) return Usage(nullptr, "unknown command " + invocation.command);
  if (!parsed) return Usage(command, error);
  const size_t n = invocation.operands.size();
  if (n < command->minOperands || (command->maxOperands != 0 && n > command->maxOperands))
    return Usage(command, "wrong number of arguments");
  if (invocation.utf8 && invocation.raw) return Usage(command, "--utf8 and --raw exclude each other");
  return command->run(invocation);
}
