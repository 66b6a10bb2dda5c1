// Prompts shown as buttons and the two-valued choice words.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key_codes.h"

namespace console {

// Shows `text` as a panel button, moved left so that it ends by column 76,
// waits for a key, shows the press and restores the screen.
KeyCode MessageKey(Console& con, int row, int col, Attr attr, std::string_view text);
// The "off" word for an even value, the "on" word for an odd one; nothing
// for a kind outside 0..7.
std::optional<std::string> ChoiceWord(int kind, int value);

}  // namespace console
