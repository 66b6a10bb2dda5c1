// FindPacketDirectory: the VESK variable when it names a directory, then the
// first of *.VSK, CRT.VSK and DOS.VSK that the file search finds.
#include "readerunit/packet_directory_search.h"

#include "host/dos_fs.h"
#include "host/dos_path.h"
#include "host/environment.h"
#include "textutil/paths.h"

namespace readerunit {

std::string FindPacketDirectory() {
  const std::string variable = host::GetEnvironment("VESK");
  if (!variable.empty() && textutil::IsDirectory(variable))
    return textutil::AddBackslash(host::FullPath(variable));
  for (const char* name : {"*.VSK", "CRT.VSK", "DOS.VSK"}) {
    const std::string found = textutil::LocateFile(name);
    if (!found.empty()) return textutil::JustDirectory(found);
  }
  return host::CurrentDirectory();
}

}  // namespace readerunit
