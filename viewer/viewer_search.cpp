// Forward search from the line below the top one, with or without regard
// to case, and the viewer's prompt for the text with its remembered answer.
#include "console/input_box.h"
#include "viewer/line_browser.h"
#include "viewer/text_viewer.h"

namespace viewer {
namespace {

// Only a..z are taken as capitals; the search text is already in capitals.
bool Contains(std::string line, const std::string& text, bool caseSensitive) {
  if (!caseSensitive)
    for (char& c : line)
      if (c >= 'a' && c <= 'z') c = char(c - 32);
  return line.find(text) != std::string::npos;
}

}  // namespace

void LineBrowser::FindNext() {
  if (searchText.empty()) return;
  const std::string quoted = "\"" + searchText + "\"";
  Message("Searching forward for " + quoted, false);
  for (uint32_t n = firstLine + 1; n <= lineCount; ++n) {
    if (Contains(GetLine(n), searchText, caseSensitive)) {
      firstLine = n;
      Redraw();
      return;
    }
  }
  Message(quoted + " Not Found.  Press any key", true);
  ReadKey();
}

std::string TextViewer::AskValue(std::string_view label) {
  const console::KeyCode key =
      console::InputBox(con_, answer_, " ENTER VALUE ", std::string(label) + " ", colours.text,
                        colours.statusNormal, colours.statusHighlight, 0);
  return key == console::key::kEnter ? answer_ : std::string();
}

}  // namespace viewer
