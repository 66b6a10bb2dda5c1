// vsk: reads the packets of a snippet collection on Linux: list, test,
// extract, cat, search, grep and export, with the exit codes 0, 1 and 2.
#include <cstdio>
#include <map>

#include "host/standard_output.h"
#include "host/stop_signals.h"
#include "tools/vsk/commands.h"
#include "tools/vsk/help_texts.h"

namespace {

struct Command {
  int (*run)(const vsk::Invocation&);
  size_t minOperands;
  size_t maxOperands;  // 0: no limit
};

const std::map<std::string, Command>& Commands() {
  static const std::map<std::string, Command> table = {
      {"list", {vsk::RunList, 1, 0}},       {"test", {vsk::RunTest, 1, 0}},   {"extract", {vsk::RunExtract, 1, 0}},
      {"cat", {vsk::RunCat, 2, 2}},         {"search", {vsk::RunSearch, 2, 0}}, {"export", {vsk::RunExport, 2, 2}},
      {"grep", {vsk::RunGrep, 2, 0}},
  };
  return table;
}

int Usage(const std::string& command, const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "vsk: %s\n", problem.c_str());
  const std::string text = vsk::HelpText(command);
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
  const auto found = Commands().find(invocation.command);
  if (invocation.help && (invocation.command.empty() || found != Commands().end())) {
    vsk::WriteOut(vsk::HelpText(found == Commands().end() ? "" : invocation.command));
    return vsk::kExitOk;
  }
  if (invocation.command.empty()) return Usage("", parsed ? "no command given" : error);
  if (found == Commands().end()) return Usage("", "unknown command " + invocation.command);
  if (!parsed) return Usage(invocation.command, error);
  const Command& command = found->second;
  const size_t n = invocation.operands.size();
  if (n < command.minOperands || (command.maxOperands != 0 && n > command.maxOperands))
    return Usage(invocation.command, "wrong number of arguments");
  if (invocation.utf8 && invocation.raw) return Usage(invocation.command, "--utf8 and --raw exclude each other");
  return command.run(invocation);
}
