// The status texts of the indexed text file: the DOS and run-time numbers it
// can report, end of file, and a numbered fallback.
#include "viewer/text_file_status.h"

namespace viewer {

std::string TextFileStatusText(TextFileStatus status) {
  switch (status) {
    case 0: return "Success";
    case 2: return "File not found.";
    case 3: return "Path not found.";
    case 4: return "Too many files opened.";
    case 5: return "File access denied.";
    case 6: return "Invalid file handle.";
    case 100: return "Attempted to read past End Of File.";
    case 101: return "Disk write error.";
    case 102: return "File not assigned.";
    case 103: return "File not opened.";
    case 104: return "File not open for input.";
    case 200: return "Divide by zero.  Buffersize = 0?";
    case -1: return "End Of File.";
    default: return "IOerror " + std::to_string(status);
  }
}

}  // namespace viewer
