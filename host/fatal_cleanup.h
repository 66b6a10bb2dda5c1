// The last-resort clean-up a fatal signal still does: file steps that normal
// code prepares in advance as plain data, run from the signal handler.
#pragma once
#include <string>

namespace host {

// Each registration takes DOS paths, resolves them now and holds their
// directory open, so the step still lands right after a change of the
// current directory. It returns the entry's id, or 0 when the registry is
// full or the directory cannot be opened: the step is then not done on a
// fatal signal (the normal exit path is unaffected).

// Erases `unfinished` if it is a plain file (an output never put in place);
// a link or anything else there is left alone.
int AddFatalRemoveUnfinished(const std::string& unfinished);
// Erases `file` if it is a plain file of no bytes.
int AddFatalRemoveEmptyFile(const std::string& file);
// Removes `directory` with everything below it, a few levels deep; a
// symbolic link inside is removed itself, never followed.
int AddFatalRemoveTree(const std::string& directory);
// Removes `directory` if it is empty.
int AddFatalRemoveEmptyDirectory(const std::string& directory);

// Takes an entry off without running it (0 and unknown ids are ignored).
void RemoveFatalCleanup(int id);

// Runs every entry, newest first. Async-signal-safe: system calls on fixed
// buffers only. The entries stay registered.
void RunFatalCleanup();

}  // namespace host
