// The process's one way to end: a chain of exit procedures that runs once,
// most recent first, on return from main, on every stop with an exit code
// and on a stop signal (host/stop_signals.h).
#pragma once
#include <functional>

namespace host {

using ExitProcedure = std::function<void()>;

// Registers `procedure` at the head of the chain; the id removes it again.
int AddExitProcedure(ExitProcedure procedure);
// Takes a procedure off the chain without running it (unknown ids are ignored).
void RemoveExitProcedure(int id);
// Runs the chain (each procedure once, most recent first), then ends the
// process with `code`, or with the stop signal that came meanwhile. A
// procedure that itself stops runs the rest of the chain and ends with its code.
[[noreturn]] void ExitProgram(int code);
// Makes the chain run when main returns (AddExitProcedure does it too).
void RunChainOnReturnFromMain();
// True while the chain runs.
bool ExitChainRunning();

}  // namespace host
