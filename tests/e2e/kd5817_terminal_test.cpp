// kd5817 in a real terminal (tmux): keys are read raw from the terminal
// while the console text goes to a file (the question shown on the terminal
// too), Ctrl-C ends a question with 255 and the shell goes on on a new line,
// and a question survives Ctrl-Z and fg.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "kd5817_support.h"

namespace kd_e2e {
namespace {

class Terminal {
 public:
  explicit Terminal(const std::string& command) : server_("kd5817test" + std::to_string(getpid())) {
    Tmux("new-session -d -x 80 -y 24 '" + command + "'");
  }
  ~Terminal() { Tmux("kill-server"); }
  void Keys(const std::string& keys) { Tmux("send-keys " + keys); }
  static bool Available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }
  // The first `count` rows of the pane, as shown (trailing blanks cut).
  std::vector<std::string> Rows(size_t count) {
    std::vector<std::string> rows;
    if (FILE* pipe = popen(("tmux -L " + server_ + " capture-pane -p 2>/dev/null").c_str(), "r")) {
      char line[512];
      while (rows.size() < count && std::fgets(line, sizeof line, pipe)) {
        std::string row = line;
        if (!row.empty() && row.back() == '\n') row.pop_back();
        rows.push_back(row);
      }
      pclose(pipe);
    }
    rows.resize(count);
    return rows;
  }
  // Waits up to five seconds for the first rows to be `expected`.
  bool WaitForRows(const std::vector<std::string>& expected) {
    for (int i = 0; i < 100; ++i) {
      if (Rows(expected.size()) == expected) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  int Tmux(const std::string& args) { return std::system(("tmux -L " + server_ + " -f /dev/null " + args + " >/dev/null 2>&1").c_str()); }
  std::string server_;
};

// Waits up to five seconds for `file` to hold `text`.
bool WaitFor(const std::filesystem::path& file, const std::string& text) {
  for (int i = 0; i < 100; ++i) {
    if (std::filesystem::exists(file) && ReadFileBytes(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(Kd5817Terminal, AnswersComeFromTheKeyboardWhileOutputIsRedirected) {
  if (!Terminal::Available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  WriteFileBytes(dir / "ABC.TXT", "from the terminal");
  ASSERT_EQ(Kd({"E", "ABC.TXT"}, dir.path()).exitCode, 0);
  std::string run = "cd " + dir.path().string() + " && " + PROGRAM_KD5817 + " D ABC.XX > log.txt; echo $? > rc.txt; sleep 60";
  Terminal terminal(run);
  ASSERT_TRUE(WaitFor(dir / "log.txt", "[Y/N/R] "));
  terminal.Keys("x r n e w . b i n Enter");
  ASSERT_TRUE(WaitFor(dir / "rc.txt", "\n"));
  EXPECT_EQ(ReadFileBytes(dir / "rc.txt"), "0\n");
  EXPECT_NE(ReadFileBytes(dir / "log.txt").find("Overwrite? [Y/N/R] R\r\nNew output name? NEW.BIN\r\n"),
            std::string::npos);
  EXPECT_EQ(ReadFileBytes(dir / "NEW.BIN"), "from the terminal");
  // The person at the terminal saw the questions, the answers and nothing else.
  EXPECT_EQ(terminal.Rows(3), (std::vector<std::string>{"ABC.TXT already exists. Overwrite? [Y/N/R] R",
                                                        "New output name? NEW.BIN", ""}));
}

TEST(Kd5817Terminal, CtrlCAtAQuestionShownOnTheTerminalWhileOutputIsRedirected) {
  if (!Terminal::Available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  WriteFileBytes(dir / "ABC.TXT", "abc");
  WriteFileBytes(dir / "ABC.XX", "old");
  // The shell survives the Ctrl-C and then prints where the next prompt would start.
  std::string run = "sh -c \"trap : INT; cd " + dir.path().string() + " && " + PROGRAM_KD5817 +
                    " E ABC.TXT > log.txt; echo \\$? > rc.txt; printf prompt; sleep 60\"";
  Terminal terminal(run);
  ASSERT_TRUE(terminal.WaitForRows({"ABC.XX already exists. Overwrite? [Y/N]", ""})) << terminal.Rows(1)[0];
  terminal.Keys("C-c");
  ASSERT_TRUE(WaitFor(dir / "rc.txt", "\n"));
  EXPECT_EQ(ReadFileBytes(dir / "rc.txt"), "255\n");
  EXPECT_EQ(ReadFileBytes(dir / "ABC.XX"), "old");
  EXPECT_EQ(ReadFileBytes(dir / "log.txt"), "\r\nABC.XX already exists. Overwrite? [Y/N] ");
  EXPECT_TRUE(terminal.WaitForRows({"ABC.XX already exists. Overwrite? [Y/N]", "prompt"})) << terminal.Rows(2)[1];
}

TEST(Kd5817Terminal, AfterCtrlZAndFgTheQuestionTakesOneKeyAgain) {
  if (!Terminal::Available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  WriteFileBytes(dir / "ABC.TXT", "abc");
  WriteFileBytes(dir / "ABC.XX", "old");
  // Through a variable, so that what fg prints of the job is short.
  std::string run = "sh -c \"set -m; trap : INT; cd " + dir.path().string() + " && K=" + PROGRAM_KD5817 +
                    "; \\$K E ABC.TXT; echo \\$? > stopped.txt; while [ ! -e go ]; do sleep 0.05; done; fg;" +
                    " echo \\$? > rc.txt; sleep 60\"";
  Terminal terminal(run);
  ASSERT_TRUE(terminal.WaitForRows({"", "ABC.XX already exists. Overwrite? [Y/N]"}));
  terminal.Keys("C-z");
  ASSERT_TRUE(WaitFor(dir / "stopped.txt", "\n"));
  EXPECT_EQ(ReadFileBytes(dir / "stopped.txt"), "148\n");  // stopped by SIGTSTP
  WriteFileBytes(dir / "go", "");
  // fg prints the job's command; then one key, without Enter, answers.
  ASSERT_TRUE(terminal.WaitForRows({"", "ABC.XX already exists. Overwrite? [Y/N] ${K} E ABC.TXT"}))
      << terminal.Rows(2)[1];
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the program has the terminal again
  terminal.Keys("y");
  ASSERT_TRUE(WaitFor(dir / "rc.txt", "\n")) << terminal.Rows(3)[2];
  EXPECT_EQ(ReadFileBytes(dir / "rc.txt"), "0\n");
  EXPECT_EQ(terminal.Rows(3)[2], "Y");
  EXPECT_NE(ReadFileBytes(dir / "ABC.XX"), "old");
}

}  // namespace
}  // namespace kd_e2e
