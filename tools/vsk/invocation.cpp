// Option parsing for `vsk`: options may stand anywhere after the subcommand;
// "--" ends them, and for search it also ends the sources.
#include "tools/vsk/invocation.h"

#include "tools/vsk/command_registry.h"

namespace vsk {

// Sorts argv into an Invocation in one pass: first the subcommand, then operands and options in
// whatever order they come. The command is looked up before the loop because TakesOption decides
// per command which options are allowed. On failure the fields set so far stay set, so main still
// honours a --help that came before the bad option.
bool ParseInvocation(int argc, char** argv, Invocation& invocation, std::string& error) {
  int i = 1;
  if (i < argc && argv[i][0] != '-') invocation.command = argv[i++];
  const Command* command = FindCommand(invocation.command);
  bool optionsEnded = false;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      invocation.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      // For "search A B -- x" this stores 2: operands 0 and 1 are sources and x follows. A second
      // "--" is an ordinary operand.
      invocation.sourcesEnd = static_cast<int>(invocation.operands.size());
    } else if (arg == "--help" || arg == "-h") {
      invocation.help = true;
    } else if (!TakesOption(command, arg)) {
      error = "unknown option " + arg;
      return false;
    } else if (arg == "-d") {
      if (i + 1 >= argc) {
        error = "-d needs a directory";
        return false;
      }
      invocation.directory = argv[++i];
    } else if (arg == "--json") {
      invocation.json = true;
    } else if (arg == "--force") {
      invocation.force = true;
    } else if (arg == "--utf8") {
      invocation.utf8 = true;
    } else if (arg == "--raw") {
      invocation.raw = true;
    } else if (arg == "-i") {
      invocation.caseBlind = true;
    } else if (arg == "-l") {
      invocation.namesOnly = true;
    }
  }
  return true;
}

}  // namespace vsk
