// Number texts, pictures and text-to-number conversions.
#include <gtest/gtest.h>

#include <string>

#include "textutil/numbers.h"

namespace textutil {
namespace {

// The width is a minimum and counts the sign: -5 in four places with zeros is "-005", while 12345
// keeps its five digits. Without zeros nothing is padded, so 12 stays "12". The lowest number is
// written as -2147483647 - 1 because 2147483648 does not fit an int literal.
TEST(Numbers, NumberText) {
  struct Case {
    int32_t n;
    int width;
    bool zeros;
    std::string text;
  } cases[] = {
      {12, 4, true, "0012"},       {12345, 4, true, "12345"}, {12, 4, false, "12"},
      {0, 2, true, "00"},          {-5, 4, true, "-005"},     {-5, 4, false, "-5"},
      {-2147483647 - 1, 1, false, "-2147483648"},             {7, 0, true, "7"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.n, c.width, c.zeros), c.text) << c.n << "/" << c.width;
}

TEST(Numbers, RealText) {
  EXPECT_EQ(RealText(3.14159, 8, 2, false), "3.14");
  EXPECT_EQ(RealText(3.14159, 8, 2, true), "00003.14");
  EXPECT_EQ(RealText(-1.5, 6, 1, true), "-001.5");
  // 2.5 lies midway between 2 and 3, so the length is checked and not the digit.
  EXPECT_EQ(RealText(2.5, 1, 0, false).size(), 1u);
}

// Place marks take the characters of the value from the left and turn blank when it runs out, as
// "7" in "##:##" shows; other signs are copied. Commas group from the right and vanish when no
// digit stands before them, so "123" in "###,###" has none.
TEST(Numbers, FormatPicture) {
  struct Case {
    std::string value, picture, result;
  } cases[] = {
      {"1234567", "###,###,###", "1,234,567"},
      {"123456", "###,###", "123,456"},
      {"123", "###,###", "123"},
      {"1234", ",", "1,234"},
      {"-1234", "#,###", "-1,234"},
      {"0712", "##:##", "07:12"},
      {"7", "##:##", "7 :  "},
      {"abc", "(!)-@*", "(a)-bc"},
      {"", "##", "  "},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatPicture(c.value, c.picture), c.result) << c.value << " " << c.picture;
}

TEST(Numbers, IntegerConversions) {
  int32_t n = -1;
  EXPECT_TRUE(TextToLong(" 42 ", n));
  EXPECT_EQ(n, 42);
  EXPECT_TRUE(TextToLong("-2147483648", n));
  EXPECT_EQ(n, -2147483647 - 1);
  EXPECT_TRUE(TextToLong("$FF", n));
  EXPECT_EQ(n, 255);
  for (const char* bad : {"", " ", "12a", "2147483648", "--1", "$", "1 2", "1.5"}) {
    // Set to 7 before each call, so the 0 seen afterwards must have been written by the failing
    // conversion.
    n = 7;
    EXPECT_FALSE(TextToLong(bad, n)) << bad;
    EXPECT_EQ(n, 0) << bad;
  }
  uint8_t b = 1;
  EXPECT_TRUE(TextToByte("255", b));
  EXPECT_EQ(b, 255);
  EXPECT_FALSE(TextToByte("256", b));
  EXPECT_FALSE(TextToByte("-1", b));
  EXPECT_EQ(b, 0);
  int16_t i = 1;
  EXPECT_TRUE(TextToInt("-32768", i));
  EXPECT_EQ(i, -32768);
  EXPECT_FALSE(TextToInt("32768", i));
  EXPECT_EQ(i, 0);
  // Twenty digits overflow even 64 bits, so a wider intermediate type alone would not catch this.
  EXPECT_FALSE(TextToInt("99999999999999999999", i));
}

TEST(Numbers, RealConversions) {
  double x = -1;
  EXPECT_TRUE(TextToReal("2.5", x));
  EXPECT_DOUBLE_EQ(x, 2.5);
  EXPECT_TRUE(TextToReal(" -1e3 ", x));
  EXPECT_DOUBLE_EQ(x, -1000);
  // The C library's strtod takes inf, nan and 0x10 as numbers, and 1e999 overflows to infinity;
  // here they must all be refused.
  for (const char* bad : {"", "abc", "1e", "inf", "nan", "0x10", ".", "1e999"}) {
    x = 7;
    EXPECT_FALSE(TextToReal(bad, x)) << bad;
    EXPECT_EQ(x, 0) << bad;
  }
}

}  // namespace
}  // namespace textutil
