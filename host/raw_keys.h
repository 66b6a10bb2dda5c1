// The one owner of key input: raw mode on a terminal, entered and left here
// only; byte reads with a time-out that are stop points; Ctrl-Z and resizes.
#pragma once
#include <string_view>

namespace host {

constexpr int kKeyEnd = -1;       // end of input
constexpr int kKeyTimeout = -2;   // no byte within the time given
constexpr int kWaitForever = -1;  // a time-out that never passes

bool IsTerminal(int fd);

// Puts terminal `fd` into raw input: keys one at a time, no echo, no line
// editing, no XON/XOFF (so Ctrl-S and Ctrl-Q arrive); Ctrl-C and Ctrl-Z
// still signal, CR stays CR, output is left alone. False, and nothing
// changed, when `fd` is no terminal or raw mode is held already. The mode
// comes back with LeaveRawInput, at every end of the process, and on Ctrl-Z
// (raw again on continuing, but only once the program is in the foreground).
bool EnterRawInput(int fd);
void LeaveRawInput();
// True while raw mode is applied (not while stopped or left in the background).
bool RawInputHeld();
// What to write to the terminal when it is given back (leave the alternate
// screen, show the cursor) and when it is taken again after a stop; at most
// 64 bytes each.
void SetTerminalScreenBytes(std::string_view enter, std::string_view leave);
// True once after the terminal's size changed or raw mode came back after a
// stop: the whole screen wants drawing again.
bool TakeTerminalChanged();

// The next byte of `fd` within `milliseconds` (kWaitForever waits): the byte,
// kKeyTimeout (also when a signal such as a resize cut a finite wait short),
// or kKeyEnd. A stop point: a stop signal during the wait ends the program
// through the exit chain.
int ReadKeyByte(int fd, int milliseconds);

}  // namespace host
