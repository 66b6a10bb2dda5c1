// Exploding, imploding, closing from the middle, and sliding off.
#include "console/window_effects.h"

#include <algorithm>
#include <vector>

#include "console/frames.h"
#include "console/window_stack.h"

namespace console {
namespace {

// Animates windows opening and closing by changing the screen model in small steps with a pause
// after each. Opening draws growing boxes; closing works from the cells saved under the window,
// which the caller passes with the area they came from. Each closing effect may leave the screen
// in its own last state, because CloseWithEffect finishes with a full restore. Without animation
// both go straight to the end result.
constexpr int kStepMs = 10;

// Rect is inclusive, hence the -1: Top 5 with Height 3 covers rows 5 to 7.
Rect WindowRect(const WindowRec& w) {
  return Rect{w.Top, w.Left, w.Top + w.Height - 1, w.Left + w.Width - 1};
}

// The boxes of the exploding effect, from the centre to the full window.
std::vector<Rect> ExplodingBoxes(const WindowRec& w) {
  const Rect full = WindowRect(w);
  // Wide windows grow faster sideways so that both directions finish at about the same time. A 40
  // x 10 window has ratio 4 and step 4: from the centre, rows take 4 steps and columns 5, so there
  // are 5 boxes.
  const int ratio = w.Width / std::max<int>(w.Height, 1);
  const int step = ratio > 3 ? 4 : ratio + 1;
  Rect box{w.Top + (w.Height - 1) / 2, w.Left + (w.Width - 1) / 2, w.Top + w.Height / 2,
           w.Left + w.Width / 2};
  std::vector<Rect> boxes;
  // Clamping to the full window makes the loop end exactly on it, and even a 1 x 1 window yields
  // one box.
  do {
    box.top = std::max(full.top, box.top - 1);
    box.bottom = std::min(full.bottom, box.bottom + 1);
    box.left = std::max(full.left, box.left - step);
    box.right = std::min(full.right, box.right + step);
    boxes.push_back(box);
  } while (box != full);
  return boxes;
}

void DrawRectBox(Console& con, const Rect& box, const WindowRec& w, int frameStyle) {
  DrawBox(con, box.top, box.left, box.Height(), box.Width(), w.InnerAttr, w.FrameAttr, frameStyle);
}

void Implode(Console& con, const WindowRec& w, int frameStyle, const Rect& area, const CellBytes& saved) {
  std::vector<Rect> boxes = ExplodingBoxes(w);
  // The last box is the full window, which is already on the screen. The list is never empty, so
  // removing it is valid.
  boxes.pop_back();
  for (auto box = boxes.rbegin(); box != boxes.rend(); ++box) {
    // The saved cells go back first, since a smaller box would not cover the edges of the larger
    // one before it.
    RestoreRect(con, area.top, area.left, area.bottom, area.right, saved);
    DrawRectBox(con, *box, w, frameStyle);
    con.Pause(kStepMs);
  }
}

// Restores the rows of the saved area from the middle outwards, two per step.
void OpenFromMiddle(Console& con, const Rect& area, const CellBytes& saved) {
  // For rows 1 to 10 the middle is 5, and the steps restore 5 and 6, then 4 and 7, up to 1 and 10.
  // With an odd height the last step has just one row inside the area.
  const int middle = area.top + (area.Height() - 1) / 2;
  const size_t rowBytes = size_t(area.Width()) * 2;
  for (int reach = 0; middle - reach >= area.top || middle + reach + 1 <= area.bottom; ++reach) {
    for (int row : {middle - reach, middle + reach + 1}) {
      if (row < area.top || row > area.bottom) continue;
      // Offsets count from the top of the area, so the area must lie within the screen: SaveRect
      // stores clipped cells only.
      auto first = saved.begin() + long(size_t(row - area.top) * rowBytes);
      RestoreRect(con, row, area.left, row, area.right, CellBytes(first, first + long(rowBytes)));
    }
    con.Pause(kStepMs);
  }
}

// Moves the window's image off the screen one cell per step over what
// closing leaves behind.
void SlideOff(Console& con, const WindowRec& w, int dRow, int dCol, const Rect& area,
              const CellBytes& saved) {
  const Rect window = con.screen.Clip(WindowRect(w));
  // The image has to be read before the restore below wipes the window from the model.
  std::vector<Cell> image;
  for (int row = window.top; row <= window.bottom; ++row)
    for (int col = window.left; col <= window.right; ++col) image.push_back(con.screen.At(row, col));
  RestoreRect(con, area.top, area.left, area.bottom, area.right, saved);
  const Screen behind = con.screen;
  // Just enough steps for the trailing edge to leave: sliding right from column 70 on 80 columns
  // takes 11, which puts the left edge at 81.
  const int steps = dCol > 0 ? con.screen.Cols() - window.left + 1
                  : dCol < 0 ? window.right
                  : dRow < 0 ? window.bottom
                             : con.screen.Rows() - window.top + 1;
  for (int step = 1; step <= steps; ++step) {
    // Starting again from the background removes the image of the previous step; Put drops the
    // cells that have moved off the screen.
    con.screen = behind;
    size_t i = 0;
    for (int row = window.top; row <= window.bottom; ++row)
      for (int col = window.left; col <= window.right; ++col)
        con.screen.Put(row + dRow * step, col + dCol * step, image[i++]);
    con.Pause(kStepMs);
  }
  con.screen = behind;
}

}  // namespace

void ExplodeWindow(Console& con, const WindowRec& w) {
  // Draws the same full box that the animation ends with.
  if (!con.Animated()) return DrawRectBox(con, WindowRect(w), w, w.FrameStyle);
  for (const Rect& box : ExplodingBoxes(w)) {
    DrawRectBox(con, box, w, w.FrameStyle);
    con.Pause(kStepMs);
  }
}

// The frame style is a separate argument and matters only to Implode, which redraws the frame at
// each size.
void CloseWithEffect(Console& con, const WindowRec& w, int frameStyle, const Rect& area,
                     const CellBytes& saved) {
  if (saved.empty()) return;  // nothing was saved: the image stays
  if (con.Animated()) {
    switch (w.Effect) {
      case kEffectExplode: Implode(con, w, frameStyle, area, saved); break;
      case kEffectCloseFromMiddle: OpenFromMiddle(con, area, saved); break;
      case kEffectSlideRight: SlideOff(con, w, 0, 1, area, saved); break;
      case kEffectSlideLeft: SlideOff(con, w, 0, -1, area, saved); break;
      case kEffectSlideUp: SlideOff(con, w, -1, 0, area, saved); break;
      case kEffectSlideDown: SlideOff(con, w, 1, 0, area, saved); break;
      default: break;
    }
  }
  // Removes the smallest box that Implode leaves, and is the whole of closing when no effect ran.
  RestoreRect(con, area.top, area.left, area.bottom, area.right, saved);
}

}  // namespace console
