// Key reading over the console's key source; the idle handling while a read
// waits keeps the terminal up to date (a resize repaints it).
#include "console/keyboard.h"

#include <string>

#include "textutil/cp437_case.h"

namespace console {

bool KeyWaiting(Console& con) {
  con.Refresh();
  return con.keys.Peek().has_value();
}

bool KeepWaiting(Console& con, int64_t waitedMs, int64_t scriptedLimitMs) {
  if (!con.Animated()) return waitedMs < scriptedLimitMs;
  while (KeyWaiting(con))
    if (ReadKey(con) == key::kEsc) return false;
  return true;
}

KeyCode ReadKey(Console& con) {
  con.Refresh();
  for (;;) {
    std::optional<KeyCode> code = con.keys.Wait([&con] { con.Refresh(); });
    if (!code) con.EndOfInput();
    // While the size notice hides the screen, keys would act on fields
    // nobody can see: only Esc (to leave) gets through.
    if (*code == key::kEsc || !con.TerminalTooSmall()) return *code;
  }
}

std::optional<KeyCode> PeekKey(Console& con) { return con.keys.Peek(); }

bool EatKeyIf(Console& con, KeyCode code) {
  std::optional<KeyCode> waiting = con.keys.Peek();
  if (!waiting || *waiting != code) return false;
  con.keys.DropPeeked();
  return true;
}

void FlushKeys(Console& con) { con.keys.Flush(); }

char ReadAnswer(Console& con, char defaultAnswer, std::string_view allowed) {
  while (true) {
    KeyCode code = ReadKey(con);
    char answer = code == key::kEnter ? defaultAnswer : textutil::UpCase(char(code));
    if (answer != '\0' && allowed.find(answer) != std::string_view::npos) return answer;
  }
}

char AskAnswer(Console& con, std::string_view question, char defaultAnswer,
               std::string_view allowed) {
  std::string letters;
  for (char letter : allowed) letters += (letters.empty() ? "" : "/") + std::string(1, letter);
  con.Print(std::string(question) + " (" + letters + ") [" + defaultAnswer + "]\b\b");
  const char answer = ReadAnswer(con, defaultAnswer, allowed);
  con.Print(std::string(1, answer));
  return answer;
}

}  // namespace console
