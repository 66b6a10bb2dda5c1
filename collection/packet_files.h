// The packets a reading command or the reader is given: a packet named
// itself, or the *.VSK files of a directory in name order.
#pragma once
#include <string>
#include <vector>

namespace collection {

// The packet files of a directory (its *.VSK files seen as 8.3 names),
// joined to the directory as given, in name order.
std::vector<std::string> PacketFilesIn(const std::string& directory);
// A directory's packets, or the source itself when it names no directory.
std::vector<std::string> PacketsOf(const std::string& source);

}  // namespace collection
