// The percentage bar: filled cells for what is done, solid blocks for the
// rest, and a scale line under it on the first call.
#pragma once
#include "console/console.h"

namespace console {

constexpr uint8_t kProgressFill = 0xB1;
// Returns the percentage shown.
int DrawBar(Console& con, int row, int col, int width, Attr attr, long done, long total);

}  // namespace console
