// Date and time texts, packing of text dates and times into the DOS form,
// and the start-up record of date, time and system version.
#include "textutil/dates.h"

#include <sys/utsname.h>

#include <cstdlib>

#include "textutil/capacities.h"
#include "textutil/numbers.h"
#include "textutil/strings.h"

namespace textutil {

const std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
const std::array<std::string_view, 12> kMonthNames = {"January", "February", "March",     "April",
                                                      "May",     "June",     "July",      "August",
                                                      "September", "October", "November", "December"};
const std::array<int, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

namespace {

constexpr size_t kLongDateCapacity = 40;
constexpr int kFirstDosYear = 1980;
constexpr int kLastDosYear = 2107;

// The number in characters [first, first + count) of `text`; 0 when those
// characters do not convert or the number lies outside [low, high].
int FieldAt(std::string_view text, size_t first, size_t count, int low, int high) {
  if (first >= text.size()) return 0;
  int16_t value = 0;
  if (!TextToInt(text.substr(first, count), value)) return 0;
  return value >= low && value <= high ? value : 0;
}

}  // namespace

std::string LongDateText(const host::LocalDateTime& when) {
  std::string_view day = kDayNames[static_cast<size_t>(when.dayOfWeek) % kDayNames.size()];
  std::string_view month = kMonthNames[static_cast<size_t>(when.month - 1) % kMonthNames.size()];
  std::string text = std::string(day) + "  " + std::string(month) + " " + std::to_string(when.day) + ", " +
                     NumberText(when.year, 4, true);
  return CutTo(text, kLongDateCapacity);
}

std::string LongDateText() { return LongDateText(host::Now()); }

std::string TimeText(const host::LocalDateTime& when) {
  int hour = when.hour % 12 == 0 ? 12 : when.hour % 12;
  return std::to_string(hour) + ":" + NumberText(when.minute, 2, true) + (when.hour < 12 ? " am" : " pm");
}

std::string TimeText() { return TimeText(host::Now()); }

uint32_t ParseDateTime(std::string_view date, std::string_view time, int currentYear) {
  std::string dateDigits = RemoveChars(date, "-/");
  std::string timeDigits = RemoveChars(time, ":-");
  int month = FieldAt(dateDigits, 0, 2, 0, 12);
  int day = FieldAt(dateDigits, 2, 2, 0, 31);
  int year = FieldAt(dateDigits, 4, 4, 0, 9999);
  if (year < 1900) year += currentYear / 100 * 100;
  // A year the DOS date cannot hold packs as its first year, like a field
  // that does not convert, rather than spilling into the other fields.
  int yearField = year >= kFirstDosYear && year <= kLastDosYear ? year - kFirstDosYear : 0;
  int hour = FieldAt(timeDigits, 0, 2, 0, 23);
  int minute = FieldAt(timeDigits, 2, 2, 0, 59);
  int second = FieldAt(timeDigits, 4, 2, 0, 59);
  uint32_t packedDate = static_cast<uint32_t>(yearField << 9 | month << 5 | day);
  uint32_t packedTime = static_cast<uint32_t>(hour << 11 | minute << 5 | second / 2);
  return packedDate << 16 | packedTime;
}

uint32_t ParseDateTime(std::string_view date, std::string_view time) {
  return ParseDateTime(date, time, Startup().started.year);
}

uint16_t DateToPacked(std::string_view date) { return static_cast<uint16_t>(ParseDateTime(date, "000000") >> 16); }

const StartupRecord& Startup() {
  static const StartupRecord record = [] {
    StartupRecord r;
    r.started = host::Now();
    struct utsname names {};
    if (uname(&names) == 0) {
      char* rest = nullptr;
      r.systemMajor = static_cast<int>(std::strtol(names.release, &rest, 10));
      if (rest != nullptr && *rest == '.') r.systemMinor = static_cast<int>(std::strtol(rest + 1, nullptr, 10));
    }
    return r;
  }();
  return record;
}

}  // namespace textutil
