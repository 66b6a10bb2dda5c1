// The *.VSK files of a directory, through the host's 8.3 directory search.
#include "collection/packet_files.h"

#include <algorithm>

#include "host/dos_search.h"
#include "textutil/paths.h"

namespace collection {

std::vector<std::string> PacketFilesIn(const std::string& directory) {
  std::vector<std::string> packets;
  host::DirectorySearch search;
  host::SearchRec found;
  // Any search error ends the loop, not only the end of the matches, so a directory that cannot be
  // searched gives an empty list.
  for (host::DosError e = search.First(directory + "/*.VSK", 0, found); e == 0; e = search.Next(found))
    packets.push_back(directory + "/" + found.name);
  // The directory prefix is the same throughout, so the names decide the order.
  std::sort(packets.begin(), packets.end());
  return packets;
}

std::vector<std::string> PacketsOf(const std::string& source) {
  return textutil::IsDirectory(source) ? PacketFilesIn(source) : std::vector<std::string>{source};
}

}  // namespace collection
