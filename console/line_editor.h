// The entry line editor: edits a value in place in a fixed-width field and
// ends on one of the caller's exit keys.
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key_codes.h"

namespace console {

// The keys that leave a form field: Ctrl-E, Tab, Enter, Ctrl-X, Esc, F1..F5,
// F8, F10, Up, PgUp, Down, PgDn.
KeySet FieldExitKeys();
// Codes 32..127, the accepted set of form fields and input boxes.
KeySet PlainCharacters();

// Returns the upper-cased exit key; `value` holds the edited text.
KeyCode EditLine(Console& con, std::string& value, int row, int col, const KeySet& exitKeys,
                 const KeySet& accepted, Attr attr, std::string_view picture, int filter);

}  // namespace console
