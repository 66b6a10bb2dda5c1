// Saving and restoring screen areas, with the soft failure when memory is short.
#include "console/saved_rect.h"

#include <new>

#include "console/screen_write.h"
#include "console/sound.h"

namespace console {
namespace {

// Copies screen cells into flat byte buffers and writes them back. SaveRect and RestoreRect clip
// the rectangle in the same way, so the buffer size shows whether a copy still fits; the row and
// whole-screen functions build on them. A failed allocation shows a message, waits and ends as an
// empty buffer, which the restoring side ignores.
constexpr int kOutOfMemoryPauseMs = 5000;

void SignalOutOfMemory(Console& con) {
  Tone(con, 220, 200);
  WriteAt(con, con.screen.Rows(), 1, con.screen.normalAttr, " Out Of Memory !! ");
  Delay(con, kOutOfMemoryPauseMs);
}

bool Allocate(Console& con, CellBytes& buffer, size_t bytes) {
  try {
    // A request above the configured limit takes the same path as a real allocation failure. The
    // limit applies to one buffer, not to the sum of those held.
    if (bytes > con.settings.rectMemory) throw std::bad_alloc();
    buffer.resize(bytes);
    return true;
  } catch (const std::bad_alloc&) {
    buffer.clear();
    SignalOutOfMemory(con);
    return false;
  }
}

}  // namespace

CellBytes SaveRect(Console& con, int top, int left, int bottom, int right) {
  Rect area = con.screen.Clip(Rect{top, left, bottom, right});
  CellBytes saved;
  // A whole 25 x 80 screen takes 4000 bytes. An area entirely off the screen returns empty without
  // the out-of-memory signal.
  if (area.Empty() || !Allocate(con, saved, size_t(area.Height()) * area.Width() * 2)) return saved;
  size_t i = 0;
  for (int row = area.top; row <= area.bottom; ++row)
    for (int col = area.left; col <= area.right; ++col) {
      Cell cell = con.screen.At(row, col);
      saved[i++] = cell.ch;
      saved[i++] = cell.attr;
    }
  return saved;
}

void RestoreRect(Console& con, int top, int left, int bottom, int right, const CellBytes& saved) {
  Rect area = con.screen.Clip(Rect{top, left, bottom, right});
  // The size check keeps the loop from reading past the buffer, for example when the screen was
  // resized and the area now clips differently.
  if (area.Empty() || saved.size() != size_t(area.Height()) * area.Width() * 2) return;
  size_t i = 0;
  for (int row = area.top; row <= area.bottom; ++row)
    for (int col = area.left; col <= area.right; ++col, i += 2)
      con.screen.Put(row, col, Cell{saved[i], saved[i + 1]});
}

SavedScreen SaveScreen(Console& con) {
  const Screen& screen = con.screen;
  SavedScreen saved{screen.Rows(), screen.Cols(), {}, screen.cursorRow, screen.cursorCol,
                    screen.cursorShape, screen.normalAttr};
  saved.cells = SaveRect(con, 1, 1, screen.Rows(), screen.Cols());
  return saved;
}

void RestoreScreen(Console& con, const SavedScreen& saved) {
  // Without cells the cursor and normal attribute stay as they are too, so a failed save is never
  // half restored.
  if (saved.cells.empty()) return;
  // After a change of screen size only the cells are skipped; the cursor and attribute below still
  // come back.
  if (saved.rows == con.screen.Rows() && saved.cols == con.screen.Cols())
    RestoreRect(con, 1, 1, saved.rows, saved.cols, saved.cells);
  con.screen.cursorRow = saved.cursorRow;
  con.screen.cursorCol = saved.cursorCol;
  con.screen.cursorShape = saved.cursorShape;
  con.screen.normalAttr = saved.normalAttr;
}

CellBytes SaveRow(Console& con, int row) { return SaveRect(con, row, 1, row, con.screen.Cols()); }

void RestoreRow(Console& con, int row, const CellBytes& saved) {
  RestoreRect(con, row, 1, row, con.screen.Cols(), saved);
}

}  // namespace console
