// The run-time error path: the address text, the box hook, the standard
// termination for the errors the box does not take.
#include "errors/run_time_errors.h"

#include <unistd.h>

#include <cstdint>
#include <string>

#include "errors/error_box.h"
#include "errors/error_context.h"
#include "errors/fatal_signal_report.h"
#include "host/exit_chain.h"
#include "textutil/strings.h"

// The first byte of the program's own image; addresses are shown relative to it.
extern "C" const char __ehdr_start[] __attribute__((visibility("hidden")));

namespace errors {
namespace {

// Offset into the program's image as "segment:offset", its high and low 16 bits.
std::string AddressText(const void* address) {
  const uint32_t offset = uint32_t(reinterpret_cast<uintptr_t>(address) -
                                   reinterpret_cast<uintptr_t>(__ehdr_start));
  return textutil::HexText(offset >> 16, 4) + ":" + textutil::HexText(offset & 0xFFFF, 4);
}

[[noreturn]] void StandardTermination(status::Code code, const std::string& address) {
  const std::string text = "Runtime error " + std::to_string(code) + " at " + address + ".\n";
  (void)!write(STDERR_FILENO, text.data(), text.size());
  host::ExitProgram(code & 0xFF);
}

}  // namespace

void InstallErrorUnit(console::Console& con) {
  SetErrorConsole(&con);
  InstallFatalSignalReport();
  // The last exit procedures may outlive the console: a box after this one
  // has run reports in plain lines.
  host::AddExitProcedure([] {
    SetErrorConsole(nullptr);
    RemoveFatalSignalReport();
  });
}

void RaiseRunTimeError(status::Code code, const void* address) {
  const std::string where = AddressText(address);
  if (code == kStackOverflow || code == kHeapOverflow || code >= kFirstUncapturedRunTimeError)
    StandardTermination(code, where);
  ErrorUnitState& unit = ErrorUnit();
  unit.runTimeExitCode = code;
  unit.context.code = 0;  // no input or output result is pending
  unit.context.source = where;
  unit.lastStatus = 0;
  ShowErrorBox(unit.context);
  // Retry: the error is dealt with and must not show again in a later box.
  unit.runTimeExitCode = 0;
}

__attribute__((noinline)) void RaiseRunTimeErrorHere(status::Code code) {
  RaiseRunTimeError(code, __builtin_return_address(0));
}

}  // namespace errors
