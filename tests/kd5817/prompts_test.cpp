// The one-key answer and the 8.3 name editor, driven by scripted keys.
#include <gtest/gtest.h>

#include <unistd.h>

#include "kd5817/prompts.h"
#include "test_support.h"

namespace kd {
namespace {

class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(std::vector<int> keys) : keys_(std::move(keys)) {}
  int ReadKey() override { return next_ < keys_.size() ? keys_[next_++] : kEndOfInput; }
  size_t used() const { return next_; }

 private:
  std::vector<int> keys_;
  size_t next_ = 0;
};

std::vector<int> Keys(const std::string& text) { return std::vector<int>(text.begin(), text.end()); }

// The console text written to a pipe and read back.
class CapturedConsole {
 public:
  CapturedConsole() {
    if (pipe(fds_) != 0) throw std::runtime_error("pipe");
    console = std::make_unique<RunText>(fds_[1]);
  }
  ~CapturedConsole() {
    close(fds_[0]);
    close(fds_[1]);
  }
  std::string Text() {
    close(fds_[1]);
    fds_[1] = -1;
    return testing_support::ReadToEnd(fds_[0]);
  }
  std::unique_ptr<RunText> console;

 private:
  int fds_[2];
};

TEST(KdAskKey, TakesOnlyTheListedLetters) {
  struct Case {
    std::vector<int> keys;
    bool decoding;
    std::optional<char> answer;
    std::string echo;
  } cases[] = {
      {Keys("xqy"), false, 'Y', "Y\r\n"},
      {Keys("\r n"), false, 'N', "N\r\n"},
      {Keys("rN"), false, 'N', "N\r\n"},
      {Keys("r"), true, 'R', "R\r\n"},
      {{kExtendedKey, 'Y'}, true, 'Y', "Y\r\n"},
      {Keys("abc"), true, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    CapturedConsole out;
    ScriptedKeys keys(c.keys);
    EXPECT_EQ(AskKey(*out.console, keys, c.decoding), c.answer);
    EXPECT_EQ(out.Text(), c.echo);
  }
}

TEST(KdReadFileName, BuildsAnEightThreeName) {
  struct Case {
    std::string typed;
    std::optional<std::string> name;
  } cases[] = {
      {"ABCDEFGHIJ\r", "ABCDEFGH.J"},
      {"AB.CDEF\r", "AB.CDE"},
      {"\rnew.txt\r", "NEW.TXT"},
      {"a b*c\r", "ABC"},
      {".AB\r", "AB"},
      {"ABC.TX\b\bXT\r", "ABC.XT"},
      {"ABC.\b\bD\r", "ABD"},
      {"AB\x7f" "C\n", "AC"},
      {"NO-END", std::nullopt},
  };
  for (const Case& c : cases) {
    CapturedConsole out;
    ScriptedKeys keys(Keys(c.typed));
    EXPECT_EQ(ReadFileName(*out.console, keys), c.name) << c.typed;
  }
}

TEST(KdReadFileName, EchoesTypingAndErasing) {
  CapturedConsole out;
  ScriptedKeys keys(Keys("AB\bC\r"));
  EXPECT_EQ(ReadFileName(*out.console, keys), "AC");
  EXPECT_EQ(out.Text(), "AB\b \bC");
}

}  // namespace
}  // namespace kd
