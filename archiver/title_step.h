// The title step every mode passes through: the title record read, edited
// on the bottom row of the screen and echoed.
#pragma once
#include <string>

#include "archiver/run_state.h"
#include "console/key_codes.h"

namespace vesk {

struct EditedLine {
  std::string text;
  console::KeyCode exitKey = console::key::kEnter;
};

// True when the operation may go on; Esc on the title line sets 2926.
bool TitleStep(RunState& run, bool edit);
// The bottom-row editor: prompt in column 1, the field to the last column.
EditedLine EditTitleLine(RunState& run, const std::string& prompt, const std::string& initial);

}  // namespace vesk
