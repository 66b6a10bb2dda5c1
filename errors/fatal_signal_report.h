// A fatal signal cannot draw the error box: once the terminal is restored,
// the box's texts for that error are written as plain lines instead.
#pragma once

namespace errors {

// Prepares the texts and hands the report to the host's fatal signal path.
void InstallFatalSignalReport();
// Hands the host's fatal signal path back its plain end.
void RemoveFatalSignalReport();
// Prepares the texts again (the advice text has changed).
void PrepareFatalSignalReport();
// The report for `signal` (async-signal-safe); nothing for signals that
// stand for no run-time error.
void ReportFatalSignal(int signal);

}  // namespace errors
