// The viewer's help window: a line browser over the key list in a framed
// window, shown until a key is pressed.
#include <array>
#include <string_view>

#include "console/keyboard.h"
#include "console/window_stack.h"
#include "viewer/text_viewer.h"

namespace viewer {
namespace {

constexpr std::array<std::string_view, 18> kHelpLines = {
    " F          Find text",
    " C          Find (Case sensitive)",
    " H          Show HEX Characters",
    " S          Strip WORDSTAR (toggle)",
    " N          Find next",
    " P          Print text (toggle)",
    " T          ANSI Screen (toggle)",
    " A          Auto-Scroll",
    " 0..9       Adjust scroll speed",
    "PgUp/PgDn   Page up and down",
    "Home        Top of file",
    "End         Bottom of file",
    "Up arrow    Move up",
    "Down arrow  Move down",
    "Right arrow Scroll right",
    "Left arrow  Scroll Left",
    "Ctrl-Right  Scroll 8 chars right",
    "Ctrl-Left   Scroll 8 chars left",
};

constexpr int kTop = 2, kLeft = 20, kHeight = 22, kWidth = 40;
// Counted inclusively, rows 4 to 21 give 21 - 4 + 1 = 18 rows, one for each entry in kHelpLines.
// The list is drawn once and not scrolled, so adding an entry means enlarging this area and the
// window around it.
constexpr int kAreaTop = 4, kAreaLeft = 22, kAreaBottom = 21, kAreaRight = 58;
constexpr console::Attr kBlink = 0x80;

class HelpBrowser : public LineBrowser {
 public:
  explicit HelpBrowser(console::Console& con) : LineBrowser(con) {
    lineCount = kHelpLines.size();
  }
  std::string GetLine(uint32_t n) override {
    return n >= 1 && n <= kHelpLines.size() ? std::string(kHelpLines[n - 1]) : std::string();
  }
};

}  // namespace

void TextViewer::Help() {
  console::OpenWindow(con_, {.top = kTop, .left = kLeft, .height = kHeight, .width = kWidth,
                             .innerAttr = colours.text,
                             .frameAttr = colours.text, .frameStyle = console::kFrameSingle});
  console::WindowTitle(con_, 0, console::kTitleCentred, colours.title, " VIEW : HELP ");
  // With blinking enabled the bit is ORed into the highlight colour, so 0x1F would become 0x9F;
  // otherwise OR with 0 leaves the colour unchanged.
  const console::Attr blink = con_.settings.blinkEnabled ? kBlink : 0;
  console::WindowTitle(con_, console::kTitleBottomEdge, console::kTitleCentred,
                       console::Attr(colours.statusHighlight | blink), " Any Key Continues ");
  HelpBrowser help(con_);
  help.textColour = colours.text;
  help.SetArea(kAreaTop, kAreaLeft, kAreaBottom, kAreaRight);
  help.DrawAllRows();
  ReadKey();
  // Drops keys still waiting, so they are not taken as viewer commands after the help closes.
  console::FlushKeys(con_);
  console::CloseWindow(con_);
  // Redraws the viewer's own rows, not those of the local help browser.
  DrawAllRows();
}

}  // namespace viewer
