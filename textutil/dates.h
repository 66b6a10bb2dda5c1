// Day and month names, the long date and 12-hour time texts, packing of text
// dates and times, and the date, time and system version taken at start-up.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/dos_time.h"

namespace textutil {

extern const std::array<std::string_view, 7> kDayNames;     // Sunday first
extern const std::array<std::string_view, 12> kMonthNames;  // January first
extern const std::array<int, 12> kMonthLengths;             // February 28

// "Tuesday  March 7, 1995"; at most 40 characters.
std::string LongDateText();
std::string LongDateText(const host::LocalDateTime& when);
// "1:07 pm", "12:05 am".
std::string TimeText();
std::string TimeText(const host::LocalDateTime& when);

// Date "MMDDYYYY" and time "HHMMSS" (after removing "-", "/" and ":", "-")
// packed as DOS date << 16 | time. Years below 1900 get the century of
// `currentYear` added; fields that do not convert or do not fit stay 0.
uint32_t ParseDateTime(std::string_view date, std::string_view time);
uint32_t ParseDateTime(std::string_view date, std::string_view time, int currentYear);
// The packed DOS date of ParseDateTime(date, "000000").
uint16_t DateToPacked(std::string_view date);

// Recorded once, on first use, for the other routines.
struct StartupRecord {
  host::LocalDateTime started;
  int systemMajor = 0, systemMinor = 0;  // the kernel's release numbers
};
const StartupRecord& Startup();

}  // namespace textutil
