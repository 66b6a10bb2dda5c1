// Date and time texts and the packing of text dates and times.
#include <gtest/gtest.h>

#include <string>

#include "textutil/dates.h"

namespace textutil {
namespace {

// The date stays at Tuesday, March 7, 1995, so a test varies the clock time alone. The weekday is
// set by hand and not worked out from the date: it counts from 0 for Sunday, which makes Tuesday
// 2.
host::LocalDateTime At(int hour, int minute) {
  host::LocalDateTime when;
  when.year = 1995;
  when.month = 3;
  when.day = 7;
  when.dayOfWeek = 2;
  when.hour = hour;
  when.minute = minute;
  return when;
}

// Builds the expected value in the DOS layout: years since 1980 from bit 9, month from bit 5, day
// below; hour from bit 11, minute from bit 5, seconds halved. 1995-03-07 gives 7680 + 96 + 7 =
// 0x1E67 and 13:07:42 gives 0x68F5. An odd second is lost, so 59 is kept as 29.
uint32_t Packed(int year, int month, int day, int hour, int minute, int second) {
  uint32_t date = static_cast<uint32_t>((year - 1980) << 9 | month << 5 | day);
  uint32_t time = static_cast<uint32_t>(hour << 11 | minute << 5 | second / 2);
  return date << 16 | time;
}

TEST(Dates, TimeTextIsTwelveHour) {
  struct Case {
    int hour, minute;
    std::string text;
  } cases[] = {{0, 5, "12:05 am"}, {12, 0, "12:00 pm"}, {13, 7, "1:07 pm"}, {11, 59, "11:59 am"}, {23, 0, "11:00 pm"}};
  for (const Case& c : cases) EXPECT_EQ(TimeText(At(c.hour, c.minute)), c.text);
}

TEST(Dates, LongDateText) {
  EXPECT_EQ(LongDateText(At(0, 0)), "Tuesday  March 7, 1995");
  // The weekday name comes from the field alone: this date was a Saturday, yet Wednesday is
  // expected.
  host::LocalDateTime longest = At(0, 0);
  longest.dayOfWeek = 3;
  longest.month = 9;
  longest.day = 30;
  EXPECT_EQ(LongDateText(longest), "Wednesday  September 30, 1995");
  EXPECT_LE(LongDateText().size(), 40u);
}

TEST(Dates, NamesAndMonthLengths) {
  EXPECT_EQ(kDayNames[0], "Sunday");
  EXPECT_EQ(kDayNames[6], "Saturday");
  EXPECT_EQ(kMonthNames[11], "December");
  int days = 0;
  for (int length : kMonthLengths) days += length;
  // A sum of 365 means that February counts 28 days here.
  EXPECT_EQ(days, 365);
}

TEST(Dates, ParseDateTime) {
  struct Case {
    std::string date, time;
    uint32_t packed;
  } cases[] = {
      {"03-07-1995", "13:07:42", Packed(1995, 3, 7, 13, 7, 42)},
      {"03/07/1995", "13-07-42", Packed(1995, 3, 7, 13, 7, 42)},
      {"12311999", "235959", Packed(1999, 12, 31, 23, 59, 59)},
      {"010195", "000000", Packed(2095, 1, 1, 0, 0, 0)},           // two-digit year: current century
      {"xx071995", "aa0700", Packed(1995, 0, 7, 0, 7, 0)},         // fields that do not convert stay 0
      {"13401995", "256199", Packed(1995, 0, 0, 0, 0, 0)},         // out of range: 0, never spilled
      {"01011970", "", Packed(1980, 1, 1, 0, 0, 0)},               // before the DOS epoch
      {"", "", Packed(2000, 0, 0, 0, 0, 0)},
  };
  // The year 2026 is passed in, so the century given to short years does not depend on the day the
  // test runs.
  for (const Case& c : cases)
    EXPECT_EQ(ParseDateTime(c.date, c.time, 2026), c.packed) << c.date << " " << c.time;
}

TEST(Dates, DateToPackedIsTheDateHalf) {
  // The shift drops the time half.
  EXPECT_EQ(DateToPacked("03-07-1995"), Packed(1995, 3, 7, 0, 0, 0) >> 16);
}

TEST(Dates, StartupIsRecordedOnce) {
  const StartupRecord& first = Startup();
  EXPECT_EQ(&first, &Startup());
  EXPECT_GE(first.started.year, 1980);
  EXPECT_GT(first.systemMajor, 0);
}

}  // namespace
}  // namespace textutil
