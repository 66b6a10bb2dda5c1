// kd5817 in a real terminal (tmux): keys are read raw from the terminal
// while the console text goes to a file (the question shown on the terminal
// too), Ctrl-C ends a question with 255 and the shell goes on on a new line,
// and a question survives Ctrl-Z and fg.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "kd5817_support.h"
#include "tmux_harness.h"

namespace kd_e2e {
namespace {

using tmux_harness::Quoted;
using tmux_harness::Terminal;

// A pane of 80 x 24 running `command` in sh.
class KdTerminal : public Terminal {
 public:
  explicit KdTerminal(const std::string& command) : Terminal(command, 80, 24) {}
  // The first `count` rows of the pane, as shown (trailing blanks cut).
  std::vector<std::string> FirstRows(size_t count) {
    std::vector<std::string> rows = Rows();
    rows.resize(count);
    return rows;
  }
  bool WaitForRows(const std::vector<std::string>& expected) {
    return tmux_harness::WaitFor([&] { return FirstRows(expected.size()) == expected; });
  }
};

bool WaitForText(const std::filesystem::path& file, const std::string& text) {
  return tmux_harness::WaitFor(
      [&] { return std::filesystem::exists(file) && ReadFileBytes(file).find(text) != std::string::npos; });
}

TEST(Kd5817Terminal, AnswersComeFromTheKeyboardWhileOutputIsRedirected) {
  if (!tmux_harness::Available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  WriteFileBytes(dir / "ABC.TXT", "from the terminal");
  ASSERT_EQ(Kd({"E", "ABC.TXT"}, dir.path()).exitCode, 0);
  const std::string run = "cd " + Quoted(dir.path().string()) + " && " + Quoted(PROGRAM_KD5817) +
                          " D ABC.XX > log.txt; echo $? > rc.txt; sleep 60";
  KdTerminal terminal(run);
  ASSERT_TRUE(WaitForText(dir / "log.txt", "[Y/N/R] "));
  terminal.Keys("x r n e w . b i n Enter");
  ASSERT_TRUE(WaitForText(dir / "rc.txt", "\n"));
  EXPECT_EQ(ReadFileBytes(dir / "rc.txt"), "0\n");
  EXPECT_NE(ReadFileBytes(dir / "log.txt").find("Overwrite? [Y/N/R] R\r\nNew output name? NEW.BIN\r\n"),
            std::string::npos);
  EXPECT_EQ(ReadFileBytes(dir / "NEW.BIN"), "from the terminal");
  // The person at the terminal saw the questions, the answers and nothing else.
  EXPECT_EQ(terminal.FirstRows(3), (std::vector<std::string>{"ABC.TXT already exists. Overwrite? [Y/N/R] R",
                                                        "New output name? NEW.BIN", ""}));
}

TEST(Kd5817Terminal, CtrlCAtAQuestionShownOnTheTerminalWhileOutputIsRedirected) {
  if (!tmux_harness::Available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  WriteFileBytes(dir / "ABC.TXT", "abc");
  WriteFileBytes(dir / "ABC.XX", "old");
  // The shell survives the Ctrl-C and then prints where the next prompt would start.
  const std::string run = "trap : INT; cd " + Quoted(dir.path().string()) + " && " + Quoted(PROGRAM_KD5817) +
                          " E ABC.TXT > log.txt; echo $? > rc.txt; printf prompt; sleep 60";
  KdTerminal terminal(run);
  ASSERT_TRUE(terminal.WaitForRows({"ABC.XX already exists. Overwrite? [Y/N]", ""})) << terminal.Row(1);
  terminal.Keys("C-c");
  ASSERT_TRUE(WaitForText(dir / "rc.txt", "\n"));
  EXPECT_EQ(ReadFileBytes(dir / "rc.txt"), "255\n");
  EXPECT_EQ(ReadFileBytes(dir / "ABC.XX"), "old");
  EXPECT_EQ(ReadFileBytes(dir / "log.txt"), "\r\nABC.XX already exists. Overwrite? [Y/N] ");
  EXPECT_TRUE(terminal.WaitForRows({"ABC.XX already exists. Overwrite? [Y/N]", "prompt"})) << terminal.Row(2);
}

TEST(Kd5817Terminal, AfterCtrlZAndFgTheQuestionTakesOneKeyAgain) {
  if (!tmux_harness::Available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  WriteFileBytes(dir / "ABC.TXT", "abc");
  WriteFileBytes(dir / "ABC.XX", "old");
  // Through a variable, so that what fg prints of the job is short; quoted,
  // so that a path with blanks stays one word.
  const std::string run = "set -m; trap : INT; cd " + Quoted(dir.path().string()) + " && K=" + Quoted(PROGRAM_KD5817) +
                          "; \"$K\" E ABC.TXT; echo $? > stopped.txt; while [ ! -e go ]; do sleep 0.05; done; fg;" +
                          " echo $? > rc.txt; sleep 60";
  KdTerminal terminal(run);
  ASSERT_TRUE(terminal.WaitForRows({"", "ABC.XX already exists. Overwrite? [Y/N]"}));
  terminal.Keys("C-z");
  ASSERT_TRUE(WaitForText(dir / "stopped.txt", "\n"));
  EXPECT_EQ(ReadFileBytes(dir / "stopped.txt"), "148\n");  // stopped by SIGTSTP
  WriteFileBytes(dir / "go", "");
  // fg prints the job's command; then one key, without Enter, answers.
  ASSERT_TRUE(terminal.WaitForRows({"", "ABC.XX already exists. Overwrite? [Y/N] \"${K}\" E ABC.TXT"}))
      << terminal.Row(2);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the program has the terminal again
  terminal.Keys("y");
  ASSERT_TRUE(WaitForText(dir / "rc.txt", "\n")) << terminal.Row(3);
  EXPECT_EQ(ReadFileBytes(dir / "rc.txt"), "0\n");
  EXPECT_EQ(terminal.Row(3), "Y");
  EXPECT_NE(ReadFileBytes(dir / "ABC.XX"), "old");
}

}  // namespace
}  // namespace kd_e2e
