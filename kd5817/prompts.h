// The two interactive routines: the one-key overwrite answer and the
// line editor for a new 8.3 output name.
#pragma once
#include <optional>
#include <string>

#include "kd5817/key_source.h"
#include "kd5817/run_text.h"

namespace kd {

// Waits for Y or N (and R when `decoding`), echoes it with CR LF and returns
// it; other keys are ignored. Nothing at end of input.
std::optional<char> AskKey(RunText& console, KeySource& keys, bool decoding);

// Reads a name of 1 to 12 characters as an 8.3 name (the ninth key or a "."
// gives the dot, three extension characters at most). Nothing at end of input.
std::optional<std::string> ReadFileName(RunText& console, KeySource& keys);

}  // namespace kd
