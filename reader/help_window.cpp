// The help window: the viewer's look (a single frame, the title on the top
// edge, " Any Key Continues " blinking on the bottom one) in scheme colours.
#include "reader/help_window.h"

#include <algorithm>
#include <string>

#include "console/keyboard.h"
#include "console/screen_write.h"
#include "console/window_stack.h"

namespace reader {
namespace {

// Text starts two columns in from the left edge, so lines of up to 42 characters keep a blank
// column before the right frame. Longer ones are not cut here.
constexpr int kWidth = 46;
// The top bit of a text-mode attribute, which blinks the character where blinking is enabled.
constexpr console::Attr kBlink = 0x80;

}  // namespace

void ShowHelp(ReaderRun& run, std::string_view screen, const std::vector<std::string_view>& lines) {
  console::Console& con = run.con;
  // Lines that do not fit are dropped from the end. With 25 rows at most 19 are shown, in a window
  // 23 rows high.
  const int shown = std::min(static_cast<int>(lines.size()), con.screen.Rows() - 6);
  // Two frame rows, and a blank row above and below the text.
  const int height = shown + 4;
  const int top = std::max(1, (con.screen.Rows() - height) / 2);
  const int left = std::max(1, (con.screen.Cols() - kWidth) / 2 + 1);
  console::OpenWindow(con, {.top = top, .left = left, .height = height, .width = kWidth,
                            .innerAttr = run.Colour(role::kBody), .frameAttr = run.Colour(role::kBody),
                            .frameStyle = console::kFrameSingle, .shadowStyle = console::kShadowTintRight});
  console::WindowTitle(con, console::kTitleTopEdge, console::kTitleCentred, run.Colour(role::kTitle),
                       " READER : " + std::string(screen) + " ");
  // With blinking off the bit would select a bright background instead, so it is left out.
  const console::Attr blink = con.settings.blinkEnabled ? kBlink : 0;
  console::WindowTitle(con, console::kTitleBottomEdge, console::kTitleCentred,
                       console::Attr(run.Colour(role::kValue) | blink), " Any Key Continues ");
  for (int i = 0; i < shown; ++i)
    console::WriteAt(con, top + 2 + i, left + 2, run.Colour(role::kBody), lines[static_cast<size_t>(i)]);
  console::ReadKey(con);
  // Further keys typed meanwhile are dropped, so that they do not act on the screen underneath.
  console::FlushKeys(con);
  console::CloseWindow(con);
}

}  // namespace reader
