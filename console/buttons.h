// Buttons: a markup text with a half-block shadow (kind 0, shadow on the
// right; kind 7, on the left) or a raised panel (kind 1), and the press.
#pragma once
#include <string>

#include "console/console.h"

namespace console {

constexpr int kButtonPlain = 0, kButtonPanel = 1, kButtonShadowLeft = 7;
constexpr int kButtonPressMs = 250;

struct Button {
  int row = 1, col = 1;
  Attr plainAttr = 7, markAttr = 15;
  int width = 0;  // the text without its "~"
  int kind = kButtonPlain;
  std::string text;
};

Button MakeButton(int row, int col, Attr plainAttr, Attr markAttr, int kind, std::string text);
void DrawButton(Console& con, const Button& button);
// Shows the button pressed for the press delay, then restores its rows.
void PressButton(Console& con, const Button& button);

}  // namespace console
