// The usage texts of `vsk` and of each of its subcommands.
#pragma once
#include <string>

namespace vsk {

// The text for `command` ("" for the command as a whole); empty when unknown.
std::string HelpText(const std::string& command);

}  // namespace vsk
