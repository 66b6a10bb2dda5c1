// Decoding of the bytes a terminal or a script sends into key codes: xterm,
// tmux and Linux console escape sequences, UTF-8 characters, Esc alone.
#pragma once
#include <cstddef>
#include <string_view>

#include "console/key_codes.h"

namespace console {

struct DecodedKey {
  enum class Kind { Key, Ignored, NeedMore };
  Kind kind = Kind::NeedMore;
  KeyCode code = 0;
  size_t length = 0;  // bytes taken from the front
};

// Decodes the key at the front of `bytes` (not empty). `complete` says that no
// further bytes are coming soon (the Esc time-out passed or input ended), so a
// partial sequence must be settled now. Esc followed by anything but "[" or
// "O" is Esc alone, from a keyboard as from a script.
DecodedKey DecodeKey(std::string_view bytes, bool complete);

}  // namespace console
