// The subcommands of `vsk`, one row each: its name, the function that runs
// it, the operands and options it takes and its usage texts.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "tools/vsk/invocation.h"

namespace vsk {

struct Command {
  std::string_view name;
  int (*run)(const Invocation& invocation);  // returns the exit code
  size_t minOperands;
  size_t maxOperands;                     // 0: no limit
  std::vector<std::string_view> options;  // besides --help
  std::string_view summary;               // its line in the overview
  std::string_view help;                  // `vsk NAME --help`
};

// Every row, in the order of the overview.
const std::vector<Command>& Commands();
// The row of the subcommand `name`; nullptr when there is none.
const Command* FindCommand(std::string_view name);
// Whether `command` takes `option`; no option is taken without a command.
bool TakesOption(const Command* command, std::string_view option);
// The usage text of `vsk` as a whole, with every subcommand's summary.
std::string_view OverviewHelp();

}  // namespace vsk
