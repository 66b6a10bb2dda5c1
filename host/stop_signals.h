// The signal side of the process's life: stop signals end the program through
// the exit chain, fatal ones restore the terminal, clean up what they can and end.
#pragma once

namespace host {

// Takes over SIGINT, SIGTERM, SIGHUP and SIGQUIT (stop signals) and SIGSEGV,
// SIGBUS, SIGFPE, SIGILL and SIGABRT (fatal signals). A signal the program
// was started to ignore (nohup) stays ignored. Safe to call again.
void InstallSignalPath();
// SIGPIPE ignored: a write to a closed pipe fails instead of ending the program.
void IgnoreBrokenPipe();

// True from a stop signal's arrival until the exit chain starts: the file
// layer's read and write loops fail then, so that the operation under way
// takes its own abort path before the program reaches a stop point.
bool StopPending();
// A stop point: after a stop signal, runs the exit chain and ends the
// process as that signal would (a parent sees the signal). Does nothing
// while the chain runs, so the chain's own procedures may reach one.
void ExitIfStopRequested();
// Readable once a stop signal has come: blocking waits poll it with their
// own descriptor. -1 before InstallSignalPath.
int StopSignalDescriptor();
// Used by the exit chain once it has run: ends the process with the pending
// stop signal, if there is one.
void EndIfStopPending();

// SIGINT then ends the process from the handler with `exitCode`: the
// terminal restored, then `lastWords` (async-signal-safe, may be null),
// no chain. For a program whose Ctrl-C runs no clean-up.
void EndAtOnceOnInterrupt(int exitCode, void (*lastWords)());
// Called on a fatal signal once the terminal is restored and the last-resort
// clean-up (host/fatal_cleanup.h) has run; it must be
// async-signal-safe (write(2) only, no allocation, no stdio).
void SetFatalSignalReporter(void (*reporter)(int signal));
// The terminal owner's restore, run on fatal signals and on a stop that must
// end at once; it must be async-signal-safe. Null removes it.
void SetTerminalRestore(void (*restore)());

}  // namespace host
