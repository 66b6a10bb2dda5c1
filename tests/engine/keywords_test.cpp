// Normalisation of free text into the keys field's keyword list.
#include <gtest/gtest.h>

#include <string>

#include "engine/keywords.h"

namespace engine {
namespace {

TEST(Keywords, NormalizeKeywordsExamples) {
  struct Case {
    std::string text, keywords;
  } cases[] = {
      {"Sorting strings in memory", "SORTING,STRINGS,MEMORY"},
      {"the 3D graphics, and VGA/EGA modes", "GRAPHICS,VGA,EGA,MODES"},
      {"Win95 API", "WIN,API"},
      {"mouse mouse", "MOUSE,MOUSE"},
      {"from them", ""},
      {"!?[]^_`\\ 0123 \t\x01", ""},
      {"", ""},
      {"   lots   of   blanks   ", "LOTS,BLANKS"},
      {"hem rom hose eir ith", ""},  // substrings of the noise list are noise too
      {"Then THEIR thesis", "THESIS"},
      {"user@host a~b {x}|y", "USER@HOST,A~B,{X}|Y"},
      {"\x81" "ber caf\x82", "\x9A" "BER,CAF\x90"},
      {"tab\tsep\x7F" "del", "TAB,SEP\x7F" "DEL"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalizeKeywords(c.text), c.keywords) << c.text;
}

TEST(Keywords, ListStaysBelowTheLimit) {
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += std::string(9, static_cast<char>('A' + i)) + " ";
  std::string list = NormalizeKeywords(twenty);
  EXPECT_EQ(list, "AAAAAAAAA,BBBBBBBBB,CCCCCCCCC,DDDDDDDDD,EEEEEEEEE,FFFFFFFFF");
  EXPECT_EQ(list.size(), 59u);

  // A word that does not fit is dropped, but a later shorter one still may.
  std::string text = std::string(60, 'X') + " " + std::string(10, 'Y') + " ZZZ";
  EXPECT_EQ(NormalizeKeywords(text), std::string(60, 'X') + ",ZZZ");
  EXPECT_EQ(NormalizeKeywords(std::string(69, 'Q')), "");
  EXPECT_EQ(NormalizeKeywords(std::string(68, 'Q')), std::string(68, 'Q'));

  std::string many;
  for (int i = 0; i < 60; ++i) many += "abc ";
  EXPECT_LE(NormalizeKeywords(many).size(), 68u);
}

}  // namespace
}  // namespace engine
