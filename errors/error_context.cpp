// The one error context and the advice text variable.
#include "errors/error_context.h"

#include "errors/fatal_signal_report.h"
#include "textutil/capacities.h"

namespace errors {

// The state is built on the first call, so it is ready even for callers that run during static
// initialisation; the other functions here all work on this one object.
ErrorUnitState& ErrorUnit() {
  static ErrorUnitState state;
  return state;
}

ErrorContext& TheErrorContext() { return ErrorUnit().context; }

void SetErrorContext(std::string_view source, std::string_view advice, bool retryAllowed) {
  ErrorContext& context = TheErrorContext();
  context.source = textutil::CutTo(source, kContextTextCapacity);
  context.advice = textutil::CutTo(advice, kContextTextCapacity);
  context.retryAllowed = retryAllowed;
  // A leftover code would take precedence over the unit's lastStatus when the box resolves its
  // error.
  context.code = 0;
}

const std::string& AdviceText() { return ErrorUnit().adviceText; }

void SetAdviceText(std::string_view advice) {
  ErrorUnit().adviceText = textutil::CutTo(advice, kContextTextCapacity);
  PrepareFatalSignalReport();
}

}  // namespace errors
