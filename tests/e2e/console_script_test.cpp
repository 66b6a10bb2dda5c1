// The console scripted from standard input: keys come from the pipe, and the
// end of input while a key is awaited ends the program with exit code 1.
#include <gtest/gtest.h>

#include <cstdlib>

#include "test_support.h"

TEST(ConsoleScript, KeysFromStandardInput) {
  struct Case {
    std::string input, out;
  };
  for (const Case& c : {Case{"hello\r", "typed: hello\n"}, Case{"hello\n", "typed: hello\n"},
                        Case{"abc\x1b[DX\x1b[HZ\n", "typed: ZabXc\n"}, Case{"ab\x1b", "cancelled\n"}}) {
    auto result = testing_support::RunProgram(PROGRAM_CONSOLE_DEMO, {}, c.input);
    EXPECT_EQ(result.exitCode, 0) << c.input;
    EXPECT_EQ(result.out, "console demo\n" + c.out) << c.input;
  }
}

TEST(ConsoleScript, EndOfInputWhileAKeyIsAwaited) {
  auto result = testing_support::RunProgram(PROGRAM_CONSOLE_DEMO, {}, "hel");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "console demo\n");
  EXPECT_EQ(result.err, "end of input while waiting for a key\n");
}

// A terminal type that cannot place the cursor only stops full-screen use on
// a terminal; a script draws into the model as before.
TEST(ConsoleScript, TerminalTypeDoesNotMatterToAScript) {
  for (const char* term : {"dumb", ""}) {
    setenv("TERM", term, 1);
    auto result = testing_support::RunProgram(PROGRAM_CONSOLE_DEMO, {}, "hi\r");
    EXPECT_EQ(result.exitCode, 0) << term;
    EXPECT_EQ(result.out, "console demo\ntyped: hi\n") << term;
  }
}
