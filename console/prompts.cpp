// MessageKey and ChoiceWord.
#include "console/prompts.h"

#include <array>

#include "console/buttons.h"
#include "console/cursor.h"
#include "console/keyboard.h"
#include "console/saved_rect.h"

namespace console {
namespace {

// Shows a message as a button until a key arrives, and looks up words for two-valued settings.
// MessageKey copies the cursor and three screen rows before it draws and puts them back after the
// press. ChoiceWord only reads the table and needs no console.
constexpr int kMessageLastCol = 76;

struct ChoicePair {
  std::string_view off, on;
};
constexpr std::array<ChoicePair, 8> kChoiceWords = {{
    {"OFF", "ON"},
    {"NO", "YES"},
    {"FALSE", "TRUE"},
    {"DOWN", "UP"},
    {"STOP", "START"},
    {"ABORT", "RETRY"},
    {"STOP", "CONTINUE"},
    {"~L~eft", "~R~ight"},
}};

}  // namespace

// A 10-character text at column 70 gives 80, so the loop moves it to column 66; a longer text
// stops at column 1.
KeyCode MessageKey(Console& con, int row, int col, Attr attr, std::string_view text) {
  const uint16_t shape = SaveCursorShape(con);
  const int cursorRow = con.screen.cursorRow, cursorCol = con.screen.cursorCol;
  HideCursor(con);
  while (col > 1 && col + int(text.size()) > kMessageLastCol) --col;
  const Attr plain = Attr(attr | (con.settings.blinkEnabled ? 0x80 : 0));
  Button button = MakeButton(row, col, plain, attr, kButtonPanel, std::string(text));
  std::vector<CellBytes> saved;
  // An empty copy, from a row off the screen or a failed save, restores nothing later.
  for (int r = 0; r < 3; ++r) saved.push_back(SaveRow(con, row + r));
  DrawButton(con, button);
  KeyCode code = ReadKey(con);
  PressButton(con, button);
  for (int r = 0; r < 3; ++r) RestoreRow(con, row + r, saved[size_t(r)]);
  con.screen.cursorRow = cursorRow;
  con.screen.cursorCol = cursorCol;
  RestoreCursorShape(con, shape);
  return code;
}

std::optional<std::string> ChoiceWord(int kind, int value) {
  if (kind < 0 || kind >= int(kChoiceWords.size())) return std::nullopt;
  const ChoicePair& pair = kChoiceWords[size_t(kind)];
  // Comparing with 0 covers negative odd values too, where % gives -1.
  return std::string(value % 2 != 0 ? pair.on : pair.off);
}

}  // namespace console
