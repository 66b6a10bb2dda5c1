// Copies of screen areas: rectangles, the whole screen (with the cursor and
// the normal attribute) and single rows, 2 bytes per cell (character,
// attribute), row by row.
#pragma once
#include <cstdint>
#include <vector>

#include "console/console.h"

namespace console {

using CellBytes = std::vector<uint8_t>;

// Always a new buffer; empty when the memory could not be had: then the
// out-of-memory signal is given (220 Hz for 200 ms, " Out Of Memory !! " on
// the bottom row, a five-second wait).
CellBytes SaveRect(Console& con, int top, int left, int bottom, int right);
// An empty buffer restores nothing.
void RestoreRect(Console& con, int top, int left, int bottom, int right, const CellBytes& saved);

struct SavedScreen {
  int rows = 0, cols = 0;
  CellBytes cells;
  int cursorRow = 1, cursorCol = 1;
  uint16_t cursorShape = 0;
  Attr normalAttr = 7;
};
SavedScreen SaveScreen(Console& con);
void RestoreScreen(Console& con, const SavedScreen& saved);

CellBytes SaveRow(Console& con, int row);
void RestoreRow(Console& con, int row, const CellBytes& saved);

}  // namespace console
