// Message table of the error reporter; codes without a text of their own
// show their number.
#include "kd5817/error_report.h"

#include <cctype>

#include "host/cp437_text.h"
#include "host/dos_path.h"
#include "host/stop_signals.h"
#include "kd5817/block_header.h"

namespace kd {

std::string MessageText(int code, const std::string& detail) {
  // Where a disk is named: its letter when the path gives one; without
  // drives here, the path itself.
  const std::string x = host::HasDriveLetter(detail) ? std::string(1, char(std::toupper(uint8_t(detail[0])))) : detail;
  switch (code) {
    case status::kFileNotFound: return "FILE NOT FOUND ---> " + detail;
    case status::kTooManyOpenFiles: return "TOO MANY FILES OPEN";
    case status::kAccessDenied: return "FILE ACCESS DENIED ---> " + detail;
    case status::kInvalidDrive: return "INVALID DRIVE ---> " + x + ":";
    case status::kDiskReadError: return "DISK " + x + ": READ ERROR";
    case status::kDiskWriteError: return "DISK " + x + ": WRITE ERROR";
    case status::kWriteProtected: return "DISK " + x + ": IS WRITE PROTECTED";
    case status::kDriveNotReady: return "DRIVE " + x + ": NOT READY";
    case code::kZeroByteFile: return "ZERO BYTE FILE (CONTAINS NO DATA) ---> " + detail;
    case code::kTooLarge: return "FILE IS TOO LARGE TO ENCODE ---> " + detail;
    case code::kBlocksTooSmall: return "XX-BLOCK SIZE IS TOO SMALL TO ENCODE ---> " + detail;
    case code::kCannotOverwriteSource: return "CANNOT OVERWRITE FILE TO ENCODE";
    case code::kNoMemory: return "NOT ENOUGH FREE MEMORY";
    case code::kIdentifierNotFound: return "KD58 HEADER ID NOT FOUND";
    case code::kInvalidSize: return "INVALID FILE SIZE ---> BLOCK " + detail;
    case code::kNumberAboveTotal: return "BLOCK NUMBER GREATER THAN BLOCK TOTAL ---> BLOCK " + detail;
    case code::kSizesDiffer: return "XX HEADER FILE SIZES DO NOT MATCH ---> BLOCK " + detail;
    case code::kDatesDiffer: return "XX HEADER FILE DATES DO NOT MATCH ---> BLOCK " + detail;
    case code::kGeometriesDiffer: return "XX HEADER COLUMN/ROW SIZES DO NOT MATCH ---> BLOCK " + detail;
    case code::kNamesDiffer: return "XX HEADER FILE NAMES DO NOT MATCH ---> BLOCK " + detail;
    case code::kCannotOverwriteEncoded: return "CANNOT OVERWRITE FILE TO DECODE";
    case code::kOutputReadOnly: return "OUTPUT FILE IS READ-ONLY ---> " + detail;
    case code::kBadDate: return "ERROR CONVERTING DATE-STRING TO DATE-RECORD FORMAT";
    case code::kCrcFailure: return "CRC FAILURE ---> BLOCK " + detail;
    case code::kInvalidBlockNumber: return "INVALID BLOCK NUMBER OR BLOCK TOTAL ---> BLOCK " + detail;
    case code::kInvalidGeometry: return "INVALID COLUMN/ROW SIZES ---> BLOCK " + detail;
    case code::kTotalDoesNotFitSize: return "BLOCK TOTAL DOES NOT MATCH FILE SIZE ---> BLOCK " + detail;
    case code::kUnsafeOutputName: return "OUTPUT FILE NAME NOT ALLOWED ---> " + detail;
    case code::kEndOfInput: return "NO ANSWER: END OF INPUT";
    default: return "DOS ERROR = " + std::to_string(code);
  }
}

void ReportError(KdRun& run, int code, const std::string& detail, int blankLines) {
  // A read or write failed by a stop signal is no disk error: the run goes
  // through its clean-up without a message and then ends by the signal.
  if (code == status::kStopped && host::StopPending()) throw StopRun{1};
  for (int i = 0; i < blankLines; ++i) run.console.NewLine();
  // Details are names, most of them from outside data: no control byte passes.
  run.console.Line(MessageText(code, host::OutsideTextUtf8(detail)));
  throw StopRun{1};
}

std::string BlockDetail(const KdRun& run, int number) { return BlockNumberText(number, run.hexMode); }

}  // namespace kd
