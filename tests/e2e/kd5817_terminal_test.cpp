// kd5817 in a real terminal (tmux): keys are read raw from the terminal
// while the console text goes to a file, and Ctrl-C ends a question with 255.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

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

 private:
  int Tmux(const std::string& args) { return std::system(("tmux -L " + server_ + " " + args + " >/dev/null 2>&1").c_str()); }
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
  std::string run = "cd " + dir.path().string() + " && " + PROGRAM_KD5817 + " D ABC.XX > log.txt; echo $? > rc.txt";
  Terminal terminal(run);
  ASSERT_TRUE(WaitFor(dir / "log.txt", "[Y/N/R] "));
  terminal.Keys("x r n e w . b i n Enter");
  ASSERT_TRUE(WaitFor(dir / "rc.txt", "\n"));
  EXPECT_EQ(ReadFileBytes(dir / "rc.txt"), "0\n");
  EXPECT_NE(ReadFileBytes(dir / "log.txt").find("Overwrite? [Y/N/R] R\r\nNew output name? NEW.BIN\r\n"),
            std::string::npos);
  EXPECT_EQ(ReadFileBytes(dir / "NEW.BIN"), "from the terminal");
}

TEST(Kd5817Terminal, CtrlCAtAQuestion) {
  if (!Terminal::Available()) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  WriteFileBytes(dir / "ABC.TXT", "abc");
  WriteFileBytes(dir / "ABC.XX", "old");
  std::string run = "cd " + dir.path().string() + " && " + PROGRAM_KD5817 + " E ABC.TXT > log.txt; echo $? > rc.txt";
  Terminal terminal(run);
  ASSERT_TRUE(WaitFor(dir / "log.txt", "[Y/N] "));
  terminal.Keys("C-c");
  ASSERT_TRUE(WaitFor(dir / "rc.txt", "\n"));
  EXPECT_EQ(ReadFileBytes(dir / "rc.txt"), "255\n");
  EXPECT_EQ(ReadFileBytes(dir / "ABC.XX"), "old");
}

}  // namespace
}  // namespace kd_e2e
