// Packed DOS dates and times and the tick clock.
#include "host/dos_time.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(DosTime, PackAndUnpack) {
  struct Case {
    host::LocalDateTime when;
    // The high word holds year - 1980, month and day, the low word hour, minute and second / 2.
    // For 1994 the year field is 14, and 22 seconds are stored as 11.
    uint32_t packed;
  } cases[] = {
      {{1980, 1, 1, 2, 0, 0, 0, 0}, 0x00210000},
      {{1994, 11, 5, 6, 13, 45, 22, 0}, (14u << 9 | 11u << 5 | 5u) << 16 | (13u << 11 | 45u << 5 | 11u)},
      {{2107, 12, 31, 6, 23, 59, 58, 0}, (127u << 9 | 12u << 5 | 31u) << 16 | (23u << 11 | 59u << 5 | 29u)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(host::PackDateTime(c.when), c.packed) << c.when.year;
    host::LocalDateTime back = host::UnpackDateTime(c.packed);
    EXPECT_EQ(back.year, c.when.year);
    EXPECT_EQ(back.month, c.when.month);
    EXPECT_EQ(back.day, c.when.day);
    // The packed form has no bits for the weekday, so unpacking must work it out from the date,
    // with Sunday as 0: 5 November 1994 gives 6.
    EXPECT_EQ(back.dayOfWeek, c.when.dayOfWeek);
    EXPECT_EQ(back.hour, c.when.hour);
    EXPECT_EQ(back.minute, c.when.minute);
    EXPECT_EQ(back.second, c.when.second);
  }
}

TEST(DosTime, OutOfRangeYearsClampAndOddSecondsRoundDown) {
  // A year that is too early moves the whole moment to the first one that fits, 1 January 1980 at
  // midnight, so month, day and time are not kept.
  EXPECT_EQ(host::PackDateTime({1979, 12, 31, 1, 23, 59, 59, 0}), 0x00210000u);
  // The year field has seven bits, so 1980 + 127 = 2107 is the last year, and later dates become
  // its last even second.
  EXPECT_EQ(host::PackDateTime({2200, 6, 1, 0, 0, 0, 0, 0}), host::PackDateTime({2107, 12, 31, 0, 23, 59, 58, 0}));
  // The low five bits count two-second steps: 59 / 2 gives 29, which reads back as 58.
  EXPECT_EQ(host::PackDateTime({2000, 1, 1, 6, 0, 0, 59, 0}) & 31, 29u);
}

TEST(DosTime, UnixConversionsAgreeInLocalTime) {
  // The seconds are even because an odd value would lose one in packing.
  const uint32_t packed = host::PackDateTime({2010, 3, 28, 0, 2, 30, 10, 0});
  EXPECT_EQ(host::PackedFromUnix(host::UnixFromPacked(packed)), packed);
  EXPECT_EQ(host::PackedFromUnix(0), 0x00210000u);
  // Garbage fields must not crash the conversion.
  (void)host::UnixFromPacked(0xFFFFFFFF);
  // A zero month is passed through as it is, not raised to 1.
  EXPECT_EQ(host::UnpackDateTime(0).month, 0);
}

TEST(DosTime, NowIsAPlausibleLocalTime) {
  host::LocalDateTime now = host::Now();
  EXPECT_GE(now.year, 2020);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.hundredths, 0);
  EXPECT_LE(now.hundredths, 99);
  EXPECT_EQ(now.dayOfWeek, host::UnpackDateTime(host::PackDateTime(now)).dayOfWeek);
}

TEST(DosTime, TicksAdvanceAtTheBiosRate) {
  auto start = std::chrono::steady_clock::now();
  uint32_t before = host::Ticks();
  host::SleepMilliseconds(330);
  uint32_t elapsed = host::Ticks() - before;
  // The expected count uses the measured time, since a sleep may overrun its 330 ms. At about 18.2
  // ticks a second, 0.33 s is about 6 ticks.
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.33);
  // Tick boundaries can fall either side of both readings.
  EXPECT_NEAR(elapsed, seconds * host::kTicksPerSecond, 1.5);
}

}  // namespace
