// The two rules for code page 437 text on a terminal or in a log: the
// system's own texts keep their line controls, outside text keeps none.
#include "host/cp437_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp437Text, OwnTextKeepsLineControlsOnly) {
  struct Case {
    std::string in, own, outside;
  };
  const Case cases[] = {
      {"a\x81z", "a\xC3\xBCz", "a\xC3\xBCz"},                                     // ü either way
      {"\r\n\b\a\t", "\r\n\b\a\t", "\xE2\x99\xAA\xE2\x97\x99\xE2\x97\x98\xE2\x80\xA2\xE2\x97\x8B"},
      {"\x1b]0;x\x07", "\xE2\x86\x90]0;x\a", "\xE2\x86\x90]0;x\xE2\x80\xA2"},    // ESC never passes
      {"\x1b[2J\x7f\x01", "\xE2\x86\x90[2J\xE2\x8C\x82\xE2\x98\xBA", "\xE2\x86\x90[2J\xE2\x8C\x82\xE2\x98\xBA"},
      {"\x9b" "2J", "\xC2\xA2" "2J", "\xC2\xA2" "2J"},                            // 0x9B is a cent sign here
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::OwnTextUtf8(c.in), c.own);
    EXPECT_EQ(host::OutsideTextUtf8(c.in), c.outside);
  }
  for (int ch = 0; ch < 256; ++ch) {
    const std::string shown = host::OutsideTextUtf8(std::string(1, static_cast<char>(ch)));
    for (unsigned char byte : shown) EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << ch;
  }
}

}  // namespace
