// The ANSI play: the file's lines written through the console's ANSI
// interpretation into the text area (never to the terminal as they are),
// with speed keys, pause, "@WAIT@" stops and Esc; the screen is then restored.
#include <algorithm>

#include "console/ansi_output.h"
#include "console/keyboard.h"
#include "console/saved_rect.h"
#include "console/screen_write.h"
#include "console/sound.h"
#include "viewer/text_viewer.h"

namespace viewer {
namespace {

constexpr int kSpeedStepMs = 50;
constexpr std::string_view kWaitMark = "@WAIT@";

bool HasWaitMark(std::string line) {
  for (char& c : line)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return line.find(kWaitMark) != std::string::npos;
}

}  // namespace

void TextViewer::ShowPlayStatus(std::string_view text) {
  // The rest of the row is cleared, so a shorter text leaves nothing behind.
  const int room = std::max(con_.screen.Cols() - statusCol + 1, 0);
  console::FillRect(con_, statusRow, statusCol, statusRow, statusCol + room - 1, colours.statusNormal, ' ');
  console::WriteMarkup(con_, statusRow, statusCol, colours.statusHighlight, colours.statusNormal, text);
}

void TextViewer::PlayAnsi() {
  const console::SavedScreen saved = console::SaveScreen(con_);
  const console::Rect savedWindow = con_.screen.textWindow;
  const console::Rect area{top, left, bottom, right};
  con_.screen.Scroll(area, height, textColour);
  ShowPlayStatus("            ~+~ Speed Up    ~-~ Slow Down    ~Anykey~ - Pause    ~ESC~ - Stop");
  con_.screen.textWindow = area;
  con_.screen.normalAttr = textColour;
  console::GotoRC(con_, top, left);
  console::AnsiWriter ansi(con_);
  auto writeLine = [&](std::string_view text) {
    ansi.Write(text);
    ansi.Write("\r\n");
  };

  for (uint32_t n = 1; n <= lineCount; ++n) {
    const std::string text = GetLine(n);
    if (HasWaitMark(text)) {
      writeLine(".. any key continues ..");
      ReadKey();
      console::FlushKeys(con_);
    }
    writeLine(text);
    if (console::KeyWaiting(con_)) {
      const console::KeyCode key = ReadKey();
      if (key == console::key::kEsc) break;
      // The keypad gives the characters too; "=" is the main key that carries "+".
      if (key == '-') {
        ansiDelayMs += kSpeedStepMs;
      } else if (key == '+' || key == '=') {
        ansiDelayMs = std::max(0, ansiDelayMs - kSpeedStepMs);
      } else {
        ReadKey();
        console::FlushKeys(con_);
      }
    }
    console::Delay(con_, ansiDelayMs);
  }

  ShowPlayStatus(" ... Any key Continues ..");
  ReadKey();
  console::RestoreScreen(con_, saved);
  con_.screen.textWindow = savedWindow;
}

}  // namespace viewer
