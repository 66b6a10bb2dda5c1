// The window record and the window stack's storage: entries 0..30, the
// count of open windows and the screen rectangle each window covers.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "console/screen.h"

namespace console {

struct WindowRec {
  uint8_t Top = 1, Left = 1, Height = 25, Width = 80;
  uint8_t InnerAttr = 7, FrameAttr = 7;
  uint8_t FrameStyle = 0, ShadowStyle = 11, Effect = 21;
  uint8_t SavedCol = 1, SavedRow = 1;
};

constexpr int kMaxWindows = 30;

struct WindowStack {
  std::array<WindowRec, kMaxWindows + 1> entries{};
  // What each window covers: the area and its cells (2 bytes each), empty
  // when it could not be saved.
  std::array<Rect, kMaxWindows + 1> savedArea{};
  std::array<std::vector<uint8_t>, kMaxWindows + 1> saved{};
  int WindowCount = 0;

  WindowRec& Top() { return entries[WindowCount]; }
};

}  // namespace console
