// The displayed forms of a line: tabs to the next 8k + 1 column, bells
// removed, the stripped set, and the hex groups cut at 255 characters.
#include <gtest/gtest.h>

#include "viewer/line_text.h"

using namespace viewer;

TEST(LineText, TabsResumeAtTheNextEighthColumn) {
  const struct {
    std::string line, shown;
  } cases[] = {
      {"ab\tc", "ab      c"},
      {"\tx", "        x"},
      {"1234567\tx", "1234567 x"},   // a tab in column 8 is one space
      {"12345678\tx", "12345678        x"},
      {"\t\t", std::string(16, ' ')},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandTabs(c.line), c.shown) << c.line;
  EXPECT_EQ(ExpandTabs(std::string(250, 'a') + "\tz").size(), 255u);
}

TEST(LineText, BellsAndTheStripSet) {
  EXPECT_EQ(RemoveBells("\aa\ab\a"), "ab");
  std::string every;
  for (int c = 0; c < 256; ++c) every += char(c);
  std::string kept = "\t\n\r";
  for (int c = 32; c <= 126; ++c) kept += char(c);
  EXPECT_EQ(StripControlAndHigh(every), kept);
}

TEST(LineText, HexFormShowsFiveGroupsAndTheStartOfASixthOn80Columns) {
  const std::string line = "0123456789ABCDEFG";
  const std::string hex = HexForm(line, 80);
  ASSERT_EQ(hex.size(), 255u);
  EXPECT_EQ(hex.substr(0, 50), "0123456789ABCDEF\xb3" "30313233343536373839414243444546\xb3");
  std::string spaces;
  for (int i = 0; i < 15; ++i) spaces += "20";
  EXPECT_EQ(hex.substr(50, 50), "G" + std::string(15, ' ') + "\xb3" "47" + spaces + "\xb3");
  EXPECT_EQ(hex.substr(200, 50), std::string(16, ' ') + "\xb3" "20" + spaces + "\xb3");
  // Past the 80 characters the groups are empty: only their bars remain.
  EXPECT_EQ(hex.substr(250), std::string(5, '\xb3'));
}
