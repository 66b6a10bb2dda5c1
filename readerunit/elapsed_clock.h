// How long the update has been running, counted in timer ticks of 18.2 a
// second (1675 / 92) from a tick source that tests can replace.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace readerunit {

constexpr int32_t kTicksPerDay = 1573040;  // where the BIOS counter wraps to 0
constexpr int32_t kRoundingTicks = 9;

using TickSource = std::function<int32_t()>;
// The host's monotonic tick clock.
int32_t HostTicks();

struct ElapsedClock {
  int32_t start = 0;
  int32_t end = 0;  // set by StartClock, not used for the elapsed time
  TickSource ticks = HostTicks;
};

// end := start + seconds as ticks (at most a day); the product wraps as
// 32-bit arithmetic does, which only ever touches `end`.
void StartClock(ElapsedClock& clock, int32_t seconds);
// Ticks since the start; a counter that has wrapped at midnight is allowed for.
int32_t ElapsedTicks(const ElapsedClock& clock);
// Rounded to the nearest second.
int32_t ElapsedSeconds(const ElapsedClock& clock);
// Total minutes (two digits at least) ":" seconds (two digits), e.g. "62:05".
std::string ElapsedText(const ElapsedClock& clock);

}  // namespace readerunit
