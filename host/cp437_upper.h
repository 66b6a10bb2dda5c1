// The system's upper-casing of code page 437 bytes. It lives here because
// file-name lookup folds names with it as well as the text utilities.
#pragma once

namespace host {

// "a".."z" to capitals; accented lower-case letters to their capital or to
// the plain ASCII capital; every other byte unchanged.
char Cp437Upper(char ch);

}  // namespace host
