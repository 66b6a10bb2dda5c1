// Where the operator's packets are assumed to be: the VESK variable, a
// search for packet files, or the current directory.
#pragma once
#include <string>

namespace readerunit {

// The directory, full and ending in "\" when it came from the VESK variable.
std::string FindPacketDirectory();

}  // namespace readerunit
