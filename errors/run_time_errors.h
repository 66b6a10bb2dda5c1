// Run-time errors of the program offered to the error box: the checked
// integer division, and the start-up that installs the capture.
#pragma once
#include <concepts>
#include <limits>
#include <type_traits>

#include "console/console.h"
#include "errors/error_texts.h"
#include "host/status_codes.h"

namespace errors {

// Start-up of the error unit: the box draws on `con`, and a fatal signal
// reports the box's texts as plain lines. Both are taken back by an exit
// procedure, so `con` must last until the chain runs that far.
void InstallErrorUnit(console::Console& con);

// Run-time error `code` at `address`: offered to the box, which returns on
// Retry; stack overflow (202), heap overflow (203) and codes from 208 on end
// the program with the standard message instead.
void RaiseRunTimeError(status::Code code, const void* address);
// Raises `code` at the address its caller returns to.
void RaiseRunTimeErrorHere(status::Code code);

// The program's one integer division where the divisor can be zero. A zero
// divisor, or a quotient that does not fit (the smallest value by -1), is
// run-time error 200; on Retry the division is skipped and the result is 0.
template <std::integral T>
T CheckedDivide(T dividend, T divisor) {
  bool overflow = false;
  if constexpr (std::is_signed_v<T>)
    overflow = divisor == T(-1) && dividend == std::numeric_limits<T>::min();
  if (divisor == 0 || overflow) {
    RaiseRunTimeErrorHere(kDivisionByZero);
    return 0;
  }
  return T(dividend / divisor);
}

}  // namespace errors
