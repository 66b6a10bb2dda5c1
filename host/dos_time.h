// Packed DOS dates and times, the local clock, and the tick counter.
#pragma once
#include <cstdint>
#include <ctime>

namespace host {

struct LocalDateTime {
  int year = 1980, month = 1, day = 1, dayOfWeek = 0;  // dayOfWeek 0 = Sunday
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

LocalDateTime Now();
// Packed DOS date << 16 | time; years before 1980 give 1 January 1980 00:00.
uint32_t PackDateTime(const LocalDateTime& when);
LocalDateTime UnpackDateTime(uint32_t packed);
uint32_t PackedFromUnix(std::time_t seconds);   // local time, two-second resolution
std::time_t UnixFromPacked(uint32_t packed);

// Ticks of a monotonic clock at the BIOS rate of 18.2065 per second.
constexpr double kTicksPerSecond = 18.2065;
uint32_t Ticks();
void SleepMilliseconds(int milliseconds);

}  // namespace host
