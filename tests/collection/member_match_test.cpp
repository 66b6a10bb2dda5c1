// Matching members: every word in the keys, subject or author; and the line
// search over decoded text, the same whatever pieces the text comes in,
// case-blind by the system's capitals, with a bounded long line.
#include "collection/member_match.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using collection::LineMatcher;
using collection::TextQuery;

// The lines found when the text comes `piece` bytes at a time.
std::vector<std::string> Found(const TextQuery& query, const std::string& text, size_t piece, bool firstOnly = false) {
  LineMatcher matcher(query, firstOnly);
  for (size_t at = 0; at < text.size(); at += piece) {
    const std::string part = text.substr(at, piece);
    matcher.Take(reinterpret_cast<const uint8_t*>(part.data()), part.size());
  }
  matcher.Finish();
  return matcher.Lines();
}

TEST(LineMatcher, FindsTheLinesHoldingTheTextInAnyPieces) {
  struct Case {
    const char* name;
    TextQuery query;
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"crlf lines", {"sort", false}, "a sort\r\nno\r\nsort b\r\n", {"a sort", "sort b"}},
      {"lf lines and a last line without an end", {"x", false}, "x1\nno\nx2", {"x1", "x2"}},
      {"case counts", {"Sort", false}, "sort\r\nSort\r\n", {"Sort"}},
      {"case-blind", {"sort", true}, "SORT\r\nSoRt\r\nsor\r\n", {"SORT", "SoRt"}},
      {"accented letters in capitals", {"\x81" "ber", true}, "\x9A" "BER alles\r\n", {"\x9A" "BER alles"}},
      {"one line once", {"a", false}, "a a a\r\n", {"a a a"}},
      {"the end mark is no text", {"end\x1a", false}, "the end\x1a", {}},
      {"a carriage return inside a line stays", {"b", false}, "a\rb\r\n", {"a\rb"}},
  };
  for (const Case& c : cases)
    for (size_t piece : {size_t{1}, size_t{3}, size_t{4096}})
      EXPECT_EQ(Found(c.query, c.text, piece), c.lines) << c.name << ", pieces of " << piece;
}

TEST(LineMatcher, FirstOnlyKeepsTheFirstLine) {
  EXPECT_EQ(Found({"x", false}, "x1\r\nx2\r\n", 2, true), std::vector<std::string>{"x1"});
}

// A line without an end is searched in pieces, so no text can make a member
// hold more than a piece of it; a match across two pieces is still found.
TEST(LineMatcher, ALongLineIsSearchedInBoundedPieces) {
  const size_t piece = 64 * 1024;
  std::string text(3 * piece, 'a');
  text.replace(piece - 2, 6, "needle");
  const std::vector<std::string> lines = Found({"NEEDLE", true}, text, 1000);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("needle"), std::string::npos);
  EXPECT_LE(lines[0].size(), piece + 1000);
  EXPECT_TRUE(Found({"b", false}, text, 1000).empty());
}

TEST(HoldsAllWords, EveryWordInSomeField) {
  MemberHeader header;
  header.keys.Assign("SORT,QUICK");
  header.subject.Assign("Sorting strings");
  header.from.Assign("Wirth");
  const auto holds = [&](const std::vector<std::string>& words) {
    return collection::HoldsAllWords(header, collection::UpperWords(words));
  };
  EXPECT_TRUE(holds({"quick", "wirth", "strings"}));
  EXPECT_TRUE(holds({"sort"}));
  EXPECT_FALSE(holds({"quick", "bubble"}));
  EXPECT_TRUE(holds({}));
}

}  // namespace
