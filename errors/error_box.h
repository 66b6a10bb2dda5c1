// The framed error box: where an error happened, its code and description
// and the advice; Retry returns to the caller, Abort ends the program.
#pragma once
#include "console/console.h"
#include "errors/error_context.h"

namespace errors {

// The console the box draws on, set at start-up.
void SetErrorConsole(console::Console* con);
// Returns when the operator retries (or when there is no error to show);
// otherwise closes all windows and ends the program with exit code 0.
void ShowErrorBox(const ErrorContext& context);
// True once a box has ended the program.
bool AbortedByError();

}  // namespace errors
