// The status texts of the indexed text file: the DOS and run-time numbers it
// can report, end of file, and a numbered fallback.
#include "viewer/text_file_status.h"

namespace viewer {
namespace {

// Run-time file errors that no operation here gives, kept for their texts.
constexpr TextFileStatus kFileNotAssigned = 102;
constexpr TextFileStatus kFileNotOpenForInput = 104;

}  // namespace

std::string TextFileStatusText(TextFileStatus code) {
  switch (code) {
    case text_status::kOk: return "Success";
    case status::kFileNotFound: return "File not found.";
    case status::kPathNotFound: return "Path not found.";
    case status::kTooManyOpenFiles: return "Too many files opened.";
    case status::kAccessDenied: return "File access denied.";
    case status::kInvalidHandle: return "Invalid file handle.";
    case text_status::kReadPastEnd: return "Attempted to read past End Of File.";
    case status::kDiskWriteError: return "Disk write error.";
    case kFileNotAssigned: return "File not assigned.";
    case status::kFileNotOpen: return "File not opened.";
    case kFileNotOpenForInput: return "File not open for input.";
    case text_status::kZeroBlockSize: return "Divide by zero.  Buffersize = 0?";
    case text_status::kEndOfFile: return "End Of File.";
    default: return "IOerror " + std::to_string(code);
  }
}

}  // namespace viewer
