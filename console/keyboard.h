// Reading keys: the waiting test, the blocking read, peeking, flushing, and
// the single-letter answer reader of line-mode questions.
#pragma once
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
// Enter gives `defaultAnswer`; the answer is upper-cased and must be one of
// `allowed`; nothing is echoed.
char ReadAnswer(Console& con, char defaultAnswer, std::string_view allowed);

}  // namespace console
