// The process's one way to end: a chain of exit procedures that runs once,
// most recent first, on return from main and on every stop with an exit code.
#pragma once
#include <functional>

namespace host {

using ExitProcedure = std::function<void()>;

// Registers `procedure` at the head of the chain; the id removes it again.
int AddExitProcedure(ExitProcedure procedure);
// Takes a procedure off the chain without running it (unknown ids are ignored).
void RemoveExitProcedure(int id);
// Runs the chain (each procedure once, most recent first), then ends the
// process with `code`. A procedure that itself stops only ends the process.
[[noreturn]] void ExitProgram(int code);

}  // namespace host
