// The elapsed-time clock's tick arithmetic.
#include "readerunit/elapsed_clock.h"

#include <cstdio>

#include "host/dos_time.h"

namespace readerunit {
namespace {

constexpr int64_t kTicksNumerator = 1675, kTicksDenominator = 92;

}  // namespace

int32_t HostTicks() { return static_cast<int32_t>(host::Ticks()); }

void StartClock(ElapsedClock& clock, int32_t seconds) {
  // Unsigned multiplication wraps without undefined behaviour.
  const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(seconds) *
                                               static_cast<uint32_t>(kTicksNumerator));
  int32_t ticks = product / int32_t(kTicksDenominator);
  if (ticks > kTicksPerDay) ticks = kTicksPerDay;
  clock.start = clock.ticks();
  clock.end = static_cast<int32_t>(static_cast<uint32_t>(clock.start) + static_cast<uint32_t>(ticks));
}

int32_t ElapsedTicks(const ElapsedClock& clock) {
  const int64_t now = clock.ticks(), start = clock.start;
  return static_cast<int32_t>(now >= start ? now - start : now + (kTicksPerDay - start));
}

// Wide arithmetic: the host's counter does not wrap daily, so a run may
// count more ticks than 32-bit products hold.
int32_t ElapsedSeconds(const ElapsedClock& clock) {
  const int64_t ticks = ElapsedTicks(clock);
  return static_cast<int32_t>((ticks + kRoundingTicks) * kTicksDenominator / kTicksNumerator);
}

std::string ElapsedText(const ElapsedClock& clock) {
  const int32_t seconds = ElapsedSeconds(clock);
  char text[24];
  std::snprintf(text, sizeof text, "%02d:%02d", int(seconds / 60), int(seconds % 60));
  return text;
}

}  // namespace readerunit
