// The vsk command table: each row's usage text and overview line name its
// command, and its usage line every option the row takes.
#include "tools/vsk/command_registry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandRegistry, EachRowsTextsNameItsCommandAndOptions) {
  for (const vsk::Command& command : vsk::Commands()) {
    EXPECT_EQ(vsk::FindCommand(command.name), &command);
    const std::string help(command.help);
    const std::string usageLine = help.substr(0, help.find('\n'));
    EXPECT_EQ(usageLine.rfind("usage: vsk " + std::string(command.name) + " ", 0), 0u) << usageLine;
    EXPECT_EQ(std::string(command.summary).rfind(std::string(command.name) + " ", 0), 0u) << command.summary;
    for (const std::string_view option : command.options) {
      EXPECT_TRUE(vsk::TakesOption(&command, option));
      EXPECT_NE(usageLine.find(option), std::string::npos) << command.name << " " << option;
    }
    EXPECT_FALSE(vsk::TakesOption(&command, "--help")) << "--help is every command's, parsed before the row";
  }
  EXPECT_EQ(vsk::FindCommand("frobnicate"), nullptr);
  EXPECT_EQ(vsk::FindCommand(""), nullptr);
  EXPECT_FALSE(vsk::TakesOption(nullptr, "--json"));
}

}  // namespace
