// AskKey and ReadFileName over any key source; neither echoes a key it
// does not take.
#include "kd5817/prompts.h"

#include <string_view>

namespace kd {
namespace {

// Reads keys one at a time, folds small letters to capitals and echoes what it accepts. Both
// routines hold a PromptScope while they wait, and both return nothing at end of input.
constexpr int kBackspace = 8;
constexpr int kDelete = 127;  // what a terminal's Backspace key sends
constexpr int kEnter = 13;
constexpr int kLineFeed = 10;  // Enter as a pipe or a cooked terminal gives it
constexpr int kDotColumn = 9;
constexpr int kEndColumn = 13;
constexpr std::string_view kNameCharacters =
    "!#$%&'()-0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`abcdefghijklmnopqrstuvwxyz{}~";

int UpperKey(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

// Pairs BeginPrompt with EndPrompt on every way out, exceptions included.
class PromptScope {
 public:
  explicit PromptScope(KeySource& keys) : keys_(keys) { keys_.BeginPrompt(); }
  ~PromptScope() { keys_.EndPrompt(); }

 private:
  KeySource& keys_;
};

}  // namespace

std::optional<char> AskKey(RunText& console, KeySource& keys, bool decoding) {
  PromptScope scope(keys);
  // A key typed ahead must not answer a question not yet seen.
  keys.DiscardWaiting();
  for (;;) {
    int key = keys.ReadKey();
    if (key == kEndOfInput) return std::nullopt;
    key = UpperKey(key);
    if (key == 'Y' || key == 'N' || (decoding && key == 'R')) {
      char answer = static_cast<char>(key);
      console.Write(std::string_view(&answer, 1));
      console.NewLine();
      return answer;
    }
  }
}

std::optional<std::string> ReadFileName(RunText& console, KeySource& keys) {
  PromptScope scope(keys);
  std::string text;
  // `column` is the place in the 8.3 layout, not the text length: after "AB." it is 10.
  // `extensionCount` counts the dot too.
  size_t column = 1;
  int extensionCount = 0;
  for (;;) {
    int key = keys.ReadKey();
    if (key == kEndOfInput) return std::nullopt;
    if (key == kLineFeed) key = kEnter;
    if (key == kDelete) key = kBackspace;
    key = UpperKey(key);
    bool acceptable = key < 256 && kNameCharacters.find(static_cast<char>(key)) != std::string_view::npos;
    bool deletion = false;
    if (!acceptable) {
      if (key == '.' && column > 1 && extensionCount == 0) column = kDotColumn;
      else if (key == kBackspace) deletion = true;
    }
    if (deletion) {
      if (column > 1 && !text.empty()) {
        if (extensionCount > 0) --extensionCount;
        // Taking back the dot returns from column 10 to the end of the base name: "AB." has 3
        // characters, so column 3.
        if (extensionCount == 0) column = text.size();
        else --column;
        text.pop_back();
        console.Write("\b \b");
      }
    } else if (column == kDotColumn && key != kEnter) {
      // The ninth key becomes the dot and is itself lost. Enter is exempt, so eight characters can
      // stand without an extension.
      key = '.';
      acceptable = true;
      ++extensionCount;
    }
    if (acceptable && column < kEndColumn) {
      char ch = static_cast<char>(key);
      text.push_back(ch);
      console.Write(std::string_view(&ch, 1));
      if (column > kDotColumn) ++extensionCount;
      ++column;
    }
    // Enter on an empty name is ignored.
    if (key == kEnter && !text.empty()) return text;
  }
}

}  // namespace kd
