// The argument grammar: modes by substring position, numbers that fall back
// to their defaults, and the delimiter choice.
#include <gtest/gtest.h>

#include "kd5817/command_line.h"

namespace kd {
namespace {

TEST(KdCommandLine, ModesAndUsage) {
  struct Case {
    std::vector<std::string> args;
    std::optional<Mode> mode;  // nothing: usage
  } cases[] = {
      {{}, std::nullopt},
      {{"E"}, std::nullopt},
      {{"E", "F", "72", "85", "AD1", "X"}, std::nullopt},
      {{"e", "F"}, Mode::Encode},
      {{"E", "F"}, Mode::Encode},
      {{"d", "F"}, Mode::Decode},
      {{"D", "F"}, Mode::Decode},
      {{"es", "F"}, Mode::EncodeSplit},
      {{"ES", "F"}, Mode::EncodeSplit},
      {{"t", "F"}, Mode::Test},
      {{"T", "F"}, Mode::Test},
      {{"eE", "F"}, Mode::Encode},
      {{"TES", "F"}, Mode::Test},
      {{"Es", "F"}, std::nullopt},
      {{"eS", "F"}, std::nullopt},
      {{"s", "F"}, std::nullopt},
      {{"S", "F"}, std::nullopt},
      {{"X", "F"}, std::nullopt},
      {{"", "F"}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::optional<Options> options = ParseCommandLine(c.args);
    std::string shown = c.args.empty() ? "(none)" : c.args[0];
    ASSERT_EQ(options.has_value(), c.mode.has_value()) << shown << " with " << c.args.size() << " arguments";
    if (options) {
      EXPECT_EQ(options->mode, *c.mode) << shown;
    }
  }
}

TEST(KdCommandLine, ColsRowsAndDelimiter) {
  struct Case {
    std::vector<std::string> args;
    int cols, rows;
    char delimiter;
  } cases[] = {
      {{"E", "F"}, 72, 85, '*'},
      {{"E", "F", "61"}, 60, 85, '*'},
      {{"E", "F", "103"}, 100, 85, '*'},
      {{"E", "F", "104"}, 72, 85, '*'},
      {{"E", "F", "59"}, 72, 85, '*'},
      {{"E", "F", "ABC"}, 72, 85, '*'},
      {{"E", "F", "-72"}, 72, 85, '*'},
      {{"E", "F", "7-2"}, 72, 85, '*'},
      {{"E", "F", "$40"}, 64, 85, '*'},
      {{"E", "F", "72", "9"}, 72, 85, '*'},
      {{"E", "F", "72", "10"}, 72, 10, '*'},
      {{"E", "F", "72", "600"}, 72, 600, '*'},
      {{"E", "F", "72", "601"}, 72, 85, '*'},
      {{"E", "F", "72", "85", "ad9"}, 72, 85, '!'},
      {{"E", "F", "72", "85", "AD1"}, 72, 85, ':'},
      {{"E", "F", "72", "85", "AD"}, 72, 85, ':'},
      {{"ES", "F", "100", "600", "AD5"}, 100, 600, '$'},
  };
  for (const Case& c : cases) {
    std::optional<Options> options = ParseCommandLine(c.args);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->cols, c.cols) << c.args.size();
    EXPECT_EQ(options->rows, c.rows);
    EXPECT_EQ(options->delimiter, c.delimiter);
  }
  for (const char* bad : {"AD0", "D1", "1AD", "ADX", ""})
    EXPECT_FALSE(ParseCommandLine({"E", "F", "72", "85", bad})) << bad;
  // Decoding ignores everything after the path.
  std::optional<Options> decode = ParseCommandLine({"D", "FILE.XX", "40", "5", "AD0"});
  ASSERT_TRUE(decode);
  EXPECT_EQ(decode->mode, Mode::Decode);
  EXPECT_EQ(decode->path, "FILE.XX");
}

TEST(KdCommandLine, UsageTextLines) {
  std::string_view usage = UsageText();
  EXPECT_TRUE(usage.starts_with("\r\n KD5817  Binary Encoder/Decoder  Version 0.2  01-28-94\r\n\r\n"));
  EXPECT_NE(usage.find("\r\n        <D> Decode encoded file (Halt on any error  )\r\n"), std::string_view::npos);
  EXPECT_TRUE(usage.ends_with("     KD5817 T  MYFILE.XX  (Test   MYFILE.XX,  display results)\r\n"));
  size_t lines = 0;
  for (size_t at = usage.find("\r\n"); at != std::string_view::npos; at = usage.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 21u);
}

}  // namespace
}  // namespace kd
