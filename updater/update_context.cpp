// The run's stop on an engine status, in the updater's words for it.
#include "updater/update_context.h"

#include "updater/status_texts.h"

namespace updater {

void UpdateContext::StopOnStatus(uint16_t code) const {
  if (code != 0) observer.Stop(StopText(code));
}

}  // namespace updater
