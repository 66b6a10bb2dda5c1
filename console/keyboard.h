// Reading keys: the waiting test, the blocking read, peeking, flushing, and
// the single-letter answer reader of line-mode questions.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/key_codes.h"

namespace console {

bool KeyWaiting(Console& con);
// Shows the screen, then waits; the end of input ends the program (exit code 1).
KeyCode ReadKey(Console& con);
std::optional<KeyCode> PeekKey(Console& con);
// Consumes the waiting key when it is `code`.
bool EatKeyIf(Console& con, KeyCode code);
void FlushKeys(Console& con);
// The wait for something another program holds: on a terminal until the
// operator presses Esc (other keys are passed over), in scripted use, where
// nobody is there to press it, until `scriptedLimitMs` have passed. True to
// keep waiting.
bool KeepWaiting(Console& con, int64_t waitedMs, int64_t scriptedLimitMs);
// Enter gives `defaultAnswer`; the answer is upper-cased and must be one of
// `allowed`; nothing is echoed.
char ReadAnswer(Console& con, char defaultAnswer, std::string_view allowed);
// A line-mode question: prints `question` + " (Y/N) [Y]" and two backspaces
// (the letters of `allowed`, the default), so that the cursor stands on the
// default; reads the answer and prints it over the default. The line end is
// the caller's.
char AskAnswer(Console& con, std::string_view question, char defaultAnswer,
               std::string_view allowed);

}  // namespace console
