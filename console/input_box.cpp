// InputBox.
#include "console/input_box.h"

#include "console/cursor.h"
#include "console/line_editor.h"
#include "console/panels.h"
#include "console/screen_write.h"
#include "console/sound.h"
#include "console/window_stack.h"

namespace console {
namespace {
// Opens a panel window, edits one line of text in it, closes it and returns the key that ended the
// edit. The caller learns from that key whether the user confirmed or left, as the window closes
// the same way for each.
constexpr int kBoxWidth = 65;
constexpr int kFieldSpace = 62;
}  // namespace

KeyCode InputBox(Console& con, std::string& value, std::string_view title, std::string_view prompt,
                 Attr boxAttr, Attr editAttr, Attr titleAttr, int filter) {
  Sweep(con);
  const int rows = con.screen.Rows(), cols = con.screen.Cols();
  // On an 80 x 25 screen this gives row 14 and column 9, so the box spans columns 9 to 73.
  const int row = rows / 2 + 2, col = cols / 2 - cols / 3 - 5;
  OpenPanelWindow(con,
                  {.top = row, .left = col, .height = 3, .width = kBoxWidth, .innerAttr = boxAttr,
                   .frameAttr = boxAttr, .frameStyle = kFrameSingle, .shadowStyle = kShadowTintLeft,
                   .effect = kEffectExplode},
                  kPanelSunken);
  WindowTitle(con, 0, kTitleCentred, titleAttr, title);
  // A prompt too long for the box is cut so that a field column stays inside it.
  prompt = prompt.substr(0, size_t(kFieldSpace - 1));
  WriteAt(con, row + 1, col + 2, boxAttr, prompt);
  NormalCursor(con);
  const int promptLength = int(prompt.size());
  // Prompt and field share 62 columns: a prompt of 10 leaves 52 places, ending just inside the
  // right frame.
  const std::string picture(size_t(kFieldSpace - promptLength), '#');
  const KeySet exitKeys = Keys({key::kCtrlE, key::kTab, key::kEnter, key::kCtrlX, key::kEsc,
                                key::kF2, key::kUp, key::kDown});
  KeyCode key = EditLine(con, value, row + 1, col + promptLength + 2, exitKeys, PlainCharacters(),
                         editAttr, picture, filter);
  HideCursor(con);
  CloseWindowWithEffect(con);
  return key;
}

}  // namespace console
