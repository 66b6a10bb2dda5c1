// Plain text output into the model at the cursor, inside the console text
// window: carriage return, line feed (a new line), backspace, wrapping and
// scrolling, in the normal attribute.
#pragma once
#include <string_view>

#include "console/screen.h"

namespace console {

void Teletype(Screen& screen, std::string_view text);

}  // namespace console
