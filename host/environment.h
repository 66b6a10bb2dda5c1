// Environment variables, PATH search and the program's own file.
#pragma once
#include <string>
#include <vector>

namespace host {

std::string GetEnvironment(const std::string& name);  // empty when unset
// The directories of PATH in order, as host paths; an empty entry (the
// current directory on POSIX) stays empty.
std::vector<std::string> PathDirectories();
// The first existing file `name` in the current directory, then along PATH
// (":"-separated); its full DOS path, or empty.
std::string SearchPath(const std::string& name);
// The running program's own file, full DOS path.
std::string ExecutablePath();

}  // namespace host
