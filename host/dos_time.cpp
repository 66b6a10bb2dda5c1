// Packed DOS dates and times over the host's local time, and the tick clock.
#include "host/dos_time.h"

#include <time.h>

#include <cerrno>

namespace host {
namespace {

constexpr uint32_t kEarliestPacked = ((0u << 9 | 1u << 5 | 1u) << 16);  // 1 January 1980 00:00
constexpr int kLatestYear = 1980 + 127;

// Day of the week (0 = Sunday) of a proleptic Gregorian date.
int DayOfWeek(int year, int month, int day) {
  static const int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (month < 1 || month > 12) return 0;
  if (month < 3) --year;
  return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
}

LocalDateTime FromTm(const struct tm& local) {
  LocalDateTime when;
  when.year = local.tm_year + 1900;
  when.month = local.tm_mon + 1;
  when.day = local.tm_mday;
  when.dayOfWeek = local.tm_wday;
  when.hour = local.tm_hour;
  when.minute = local.tm_min;
  when.second = local.tm_sec;
  return when;
}

uint64_t MonotonicMilliseconds() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

}  // namespace

LocalDateTime Now() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local;
  time_t seconds = now.tv_sec;
  if (localtime_r(&seconds, &local) == nullptr) return LocalDateTime{};
  LocalDateTime when = FromTm(local);
  when.hundredths = static_cast<int>(now.tv_nsec / 10000000);
  return when;
}

// Years past the packed range are clamped to its last second rather than
// wrapping into an early date.
uint32_t PackDateTime(const LocalDateTime& when) {
  if (when.year < 1980) return kEarliestPacked;
  if (when.year > kLatestYear) return (127u << 9 | 12u << 5 | 31u) << 16 | (23u << 11 | 59u << 5 | 29u);
  uint32_t date = static_cast<uint32_t>(when.year - 1980) << 9 | static_cast<uint32_t>(when.month & 15) << 5 |
                  static_cast<uint32_t>(when.day & 31);
  uint32_t time = static_cast<uint32_t>(when.hour & 31) << 11 | static_cast<uint32_t>(when.minute & 63) << 5 |
                  static_cast<uint32_t>((when.second / 2) & 31);
  return date << 16 | time;
}

LocalDateTime UnpackDateTime(uint32_t packed) {
  LocalDateTime when;
  uint32_t date = packed >> 16;
  uint32_t time = packed & 0xFFFF;
  when.year = 1980 + static_cast<int>(date >> 9);
  when.month = static_cast<int>(date >> 5 & 15);
  when.day = static_cast<int>(date & 31);
  when.dayOfWeek = DayOfWeek(when.year, when.month, when.day);
  when.hour = static_cast<int>(time >> 11);
  when.minute = static_cast<int>(time >> 5 & 63);
  when.second = static_cast<int>(time & 31) * 2;
  return when;
}

uint32_t PackedFromUnix(std::time_t seconds) {
  struct tm local;
  if (localtime_r(&seconds, &local) == nullptr) return kEarliestPacked;
  return PackDateTime(FromTm(local));
}

std::time_t UnixFromPacked(uint32_t packed) {
  LocalDateTime when = UnpackDateTime(packed);
  struct tm local {};
  local.tm_year = when.year - 1900;
  local.tm_mon = when.month - 1;
  local.tm_mday = when.day;
  local.tm_hour = when.hour;
  local.tm_min = when.minute;
  local.tm_sec = when.second;
  local.tm_isdst = -1;
  return mktime(&local);
}

// Counted from the first call, so the values stay far from the 32-bit limit
// that callers doing signed tick arithmetic could trip over.
uint32_t Ticks() {
  static const uint64_t start = MonotonicMilliseconds();
  // 1675 / 92 ticks per second, the BIOS rate.
  return static_cast<uint32_t>((MonotonicMilliseconds() - start) * 1675 / 92000);
}

void SleepMilliseconds(int milliseconds) {
  if (milliseconds <= 0) return;
  struct timespec remaining {milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000};
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
  }
}

}  // namespace host
