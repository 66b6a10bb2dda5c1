// The entry line editor: edits a value in place in a fixed-width field and
// ends on one of the caller's exit keys.
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key_codes.h"

namespace console {

// The keys that leave a form field: Ctrl-E, Tab, Enter, Ctrl-X, Esc, F1..F5,
// F8, F10, Up, PgUp, Down, PgDn, Shift-Tab.
KeySet FieldExitKeys();
// Every character a key can type, the accepted set of form fields, input
// boxes and the title line: typed UTF-8 arrives as its code page 437
// character (IsPrintable still keeps out the codes that name keys).
KeySet PlainCharacters();

// Returns the upper-cased exit key; `value` holds the edited text.
KeyCode EditLine(Console& con, std::string& value, int row, int col, const KeySet& exitKeys,
                 const KeySet& accepted, Attr attr, std::string_view picture, int filter);

}  // namespace console
