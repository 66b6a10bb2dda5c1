// Keys from standard input, one byte at a time without echo: raw mode while
// standard input is a terminal (restored at exit), plain reads from a pipe.
#pragma once

namespace host {

bool InputIsTerminal();
// Puts a terminal into raw, no-echo mode (no-op for a pipe). Idempotent;
// the previous mode is restored by RestoreInputMode and at process exit.
void EnterRawInput();
void RestoreInputMode();
// The next byte, blocking; -1 at end of input.
int ReadInputByte();
// The next byte if one arrives within `milliseconds`; -2 on time-out, -1 at end.
int ReadInputByteTimeout(int milliseconds);

}  // namespace host
