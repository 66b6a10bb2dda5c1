// Code page 437 case folding and the short-string helpers.
#include <gtest/gtest.h>

#include <string>

#include "textutil/capacities.h"
#include "textutil/cp437_case.h"
#include "textutil/strings.h"

namespace textutil {
namespace {

// Pins the results of the code page 437 case functions and the string helpers, mostly as input and
// expected output pairs. Upper casing is checked on words and then on all 256 codes, lower casing
// on the capitals that have a small partner. The remaining tests take the helpers group by group,
// with the edge inputs next to the plain ones: empty, all blank, too long, or without a delimiter.
TEST(Cp437Case, UpperStrFoldsAccentedLetters) {
  // Some literals are split because a hex escape takes in every hex digit after it: "\xE1e" would
  // be read as one escape, not as E1 followed by e.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"stra\xE1" "e", "STRA\xE1" "E"},  // sharp s (E1) has no capital
      {"\x81" "ber", "\x9A" "BER"},      // u umlaut to its capital
      {"\x83", "A"},                     // a circumflex to plain A
      {"\x87\x91\xA4\xA7", "\x80\x92\xA5O"},
      {"\x80\x8E\x99\xE1\xFF", "\x80\x8E\x99\xE1\xFF"},  // capitals and others stay
      {"abc{|}~", "ABC{|}~"},
  };
  for (const Case& c : cases) EXPECT_EQ(UpperStr(c.in), c.out) << c.in;
}

TEST(Cp437Case, EveryCodeMapsLikeTheTable) {
  // Only letters change, and nothing maps into the control range.
  for (int code = 0; code < 256; ++code) {
    char c = static_cast<char>(code);
    unsigned char upper = static_cast<unsigned char>(UpCase(c));
    // Codes inside the letter block that are capitals already, such as 8E to 90, 92, 99, 9A and
    // A5, are left out, so they must come back unchanged.
    bool changes = (code >= 'a' && code <= 'z') || (code >= 0x81 && code <= 0x8D) || code == 0x91 ||
                   (code >= 0x93 && code <= 0x98) || (code >= 0xA0 && code <= 0xA4) || code == 0xA6 || code == 0xA7;
    EXPECT_EQ(upper != code, changes) << code;
  }
}

TEST(Cp437Case, LowerCharMapsCapitalsBack) {
  EXPECT_EQ(LowerStr("ABC\x80\x8E\x8F\x90\x92\x99\x9A\xA5" "1"), "abc\x87\x84\x86\x82\x91\x94\x81\xA4" "1");
  // Folding cannot be undone for this letter: 83 goes up to plain A, and A comes down as plain a.
  EXPECT_EQ(LowerChar('\x83'), '\x83');
}

TEST(ShortString, CutToKeepsAtMostTheCapacity) {
  EXPECT_EQ(CutTo("abcdef", 3), "abc");
  EXPECT_EQ(CutTo("ab", 3), "ab");
  EXPECT_EQ(CutTo(std::string(300, 'x'), kShortStringCapacity).size(), 255u);
}

TEST(Strings, ExtractTokenRemovesTokenAndDelimiter) {
  struct Case {
    std::string in, token, rest;
  } cases[] = {{"A,B", "A", "B"}, {"AB", "AB", ""}, {",B", "", "B"}, {"A,,B", "A", ",B"}, {"", "", ""}};
  for (const Case& c : cases) {
    // ExtractToken shortens its argument, so it works on a copy. It takes off one delimiter per
    // call: "A,,B" leaves ",B", whose next token is empty.
    std::string s = c.in;
    EXPECT_EQ(ExtractToken(s, ','), c.token) << c.in;
    EXPECT_EQ(s, c.rest) << c.in;
  }
}

TEST(Strings, TrimmingAndBlankTests) {
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("   "));
  EXPECT_FALSE(IsBlank(" x "));
  EXPECT_EQ(TrimLeft("  ab "), "ab ");
  // On an all-blank string TrimLeft leaves one blank, while TrimRight and Trim leave nothing.
  EXPECT_EQ(TrimLeft("   "), " ");
  EXPECT_EQ(TrimLeft(""), "");
  EXPECT_EQ(TrimRight("  ab  "), "  ab");
  EXPECT_EQ(TrimRight("   "), "");
  EXPECT_EQ(Trim("  ab c  "), "ab c");
  EXPECT_EQ(Trim("    "), "");
  EXPECT_EQ(DefaultIfBlank("  ", "X"), "X");
  EXPECT_EQ(DefaultIfBlank(" a", "X"), " a");
}

TEST(Strings, PaddingAndCentring) {
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadRight("abcdef", 4), "abcd");
  EXPECT_EQ(PadLeft("ab", 4), "  ab");
  EXPECT_EQ(PadLeft("abcdef", 4), "abcd");
  // The spare columns are split with the odd one on the right: 7 - 2 = 5 gives two before and
  // three after.
  EXPECT_EQ(CentreTrimmed("  ab ", 7), "  ab   ");
  EXPECT_EQ(CentreTrimmed("abc", 6), " abc  ");
  EXPECT_EQ(CentreTrimmed(" abcdefgh ", 4), "abcd");
  EXPECT_EQ(CharString('-', 3), "---");
  EXPECT_EQ(BlanksToZeros(" 7", 2), "07");
  // The text is filled up to the width on the right first, so the missing places become zeros
  // after the 7.
  EXPECT_EQ(BlanksToZeros("7", 3), "700");
}

TEST(Strings, RemovingAndReplacingCharacters) {
  EXPECT_EQ(RemoveChar("a-b-c", '-'), "abc");
  EXPECT_EQ(RemoveChars("12/31-1995", "-/"), "12311995");
  EXPECT_EQ(BlankChars("a,b;c", ",;"), "a b c");
  EXPECT_EQ(ReplaceChar("a/b/c", '/', '\\'), "a\\b\\c");
}

TEST(Strings, HexTextTakesTheLastDigits) {
  EXPECT_EQ(HexText(255, 2), "FF");
  EXPECT_EQ(HexText(4660, 4), "1234");
  EXPECT_EQ(HexText(0xABCD, 8), "0000ABCD");
  EXPECT_EQ(HexText(0x1F, 1), "F");
  // The digit count is held to 1 to 8: 0 acts as 1 and 12 acts as 8.
  EXPECT_EQ(HexText(0xABCD, 0), "D");
  EXPECT_EQ(HexText(0xABCD, 12), "0000ABCD");
}

TEST(Strings, ContainsTextIgnoresCase) {
  EXPECT_TRUE(ContainsText("vesk", "the VESK file"));
  EXPECT_TRUE(ContainsText("\x81" "ber", "\x9A" "BERALL"));
  EXPECT_TRUE(ContainsText("", "x"));
  EXPECT_FALSE(ContainsText("xyz", "xy"));
}

}  // namespace
}  // namespace textutil
