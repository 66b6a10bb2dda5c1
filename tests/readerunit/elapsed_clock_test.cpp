// The elapsed-time clock on a tick source the test sets: the midnight wrap,
// the rounding to seconds, the minutes-and-seconds text and the start clamp.
#include <gtest/gtest.h>

#include <climits>

#include "readerunit/elapsed_clock.h"

namespace {

struct FakeTicks {
  int32_t now = 0;
  readerunit::ElapsedClock Clock() {
    readerunit::ElapsedClock clock;
    clock.ticks = [this] { return now; };
    return clock;
  }
};

TEST(ElapsedClock, MidnightWrapCountsOnFromTheStart) {
  FakeTicks ticks{1573000};
  auto clock = ticks.Clock();
  readerunit::StartClock(clock, 0);
  ticks.now = 40;
  EXPECT_EQ(readerunit::ElapsedTicks(clock), 80);
  EXPECT_EQ(readerunit::ElapsedSeconds(clock), 4);
  EXPECT_EQ(readerunit::ElapsedText(clock), "00:04");
}

TEST(ElapsedClock, TicksRoundToTheNearestSecond) {
  struct Case {
    int32_t elapsed;
    const char* text;
  };
  const Case cases[] = {{0, "00:00"},     {9, "00:00"},     {10, "00:01"},    {1092, "01:00"},
                        {67820, "62:05"}, {1573040, "1440:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    FakeTicks ticks{100};
    auto clock = ticks.Clock();
    readerunit::StartClock(clock, 0);
    ticks.now = 100 + c.elapsed;
    EXPECT_EQ(readerunit::ElapsedText(clock), c.text);
  }
}

TEST(ElapsedClock, SecondsToMinutesAndSeconds) {
  // 3725 seconds in ticks: 3725 * 1675 / 92 = 67819 (62:05 after rounding).
  FakeTicks ticks{0};
  auto clock = ticks.Clock();
  readerunit::StartClock(clock, 0);
  ticks.now = 3725 * 1675 / 92;
  EXPECT_EQ(readerunit::ElapsedSeconds(clock), 3725);
  EXPECT_EQ(readerunit::ElapsedText(clock), "62:05");
}

TEST(ElapsedClock, StartClampsToADayAndTheLargestCallKeepsItsStart) {
  FakeTicks ticks{500};
  auto clock = ticks.Clock();
  readerunit::StartClock(clock, 10);
  EXPECT_EQ(clock.start, 500);
  EXPECT_EQ(clock.end, 500 + 182);
  readerunit::StartClock(clock, 100000);
  EXPECT_EQ(clock.end, 500 + readerunit::kTicksPerDay);
  // The product wraps as 32 bits do, without undefined behaviour (the
  // sanitizer build checks that), and is clamped; the start is what counts.
  readerunit::StartClock(clock, INT_MAX);
  EXPECT_EQ(clock.start, 500);
  EXPECT_EQ(clock.end, 500 + readerunit::kTicksPerDay);
  ticks.now = 510;
  EXPECT_EQ(readerunit::ElapsedTicks(clock), 10);
}

}  // namespace
