// VESK's command line: switches found in each argument and deleted from it,
// then the packet name and the items, one for each argument left.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "archiver/run_state.h"

namespace vesk {

// On this host "/" also separates directories, so a word holding "/" is a
// path unless it is made of switches ("/A/C", "-A", "/APACKET"). Switch
// text inside a path is never taken for a switch ("src/d/X.PAS" does not
// ask for a delete), and a path that starts with "/" is an item, not an
// invalid option.
bool IsPathWord(std::string_view word);
// True when the switch `letter` counts as given in `tail` (one argument, or
// words of one); it is then deleted from it.
bool TakeSwitch(std::string& tail, char letter);
// The packet name as stored: ".VSK" added when it has no extension, upper
// case. Never cut: a name too long to keep its extension is refused, not shortened.
std::string PacketFileNameFor(const std::string& parameter);

enum class ParseOutcome { kRun, kUsage };
// The switch tests and the parameter scan; prints " is an invalid option"
// itself. Each argument is one item, blanks and all: nothing is split again.
ParseOutcome ParseCommandLine(RunState& run, std::vector<std::string> arguments);

// The usage text, line by line.
const std::vector<std::string>& UsageLines();
void PrintUsage(console::Console& con);

}  // namespace vesk
