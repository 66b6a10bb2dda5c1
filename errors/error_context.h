// The error unit's state: the one error context that checked operations set
// before they act, the advice text they pass, and the pending error codes.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "host/status_codes.h"

namespace errors {

constexpr size_t kContextTextCapacity = 79;
constexpr std::string_view kDefaultAdvice = "Print Screen And Call Supervisor";

struct ErrorContext {
  std::string source;  // where the error happened
  std::string advice;  // "Action To Take"; empty means no advice line
  bool retryAllowed = false;
  status::Code code = 0;  // 0: the last status is taken
};

struct ErrorUnitState {
  ErrorContext context;
  std::string adviceText{kDefaultAdvice};
  status::Code lastStatus = 0;      // of the last checked operation; cleared when a box closes
  status::Code runTimeExitCode = 0; // set by a captured run-time error
};

ErrorUnitState& ErrorUnit();
ErrorContext& TheErrorContext();

// Stores the texts (cut to 79 characters) and the retry flag; the code becomes 0.
void SetErrorContext(std::string_view source, std::string_view advice, bool retryAllowed);
const std::string& AdviceText();
void SetAdviceText(std::string_view advice);

}  // namespace errors
