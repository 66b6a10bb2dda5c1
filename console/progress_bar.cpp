// DrawBar.
#include "console/progress_bar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/attributes.h"
#include "console/screen_write.h"

namespace console {
namespace {

// Draws a percentage bar in one row and, while `done` is below 2, its scale in the row beneath.
constexpr uint8_t kFullBlock = 0xDB;
constexpr int kUnfilledForeground = 15;

// "0%", dots, "100%", with "50%" from the middle position (1-based width / 2).
std::string Scale(int width) {
  if (width < 6) return {};
  std::string scale = "0%" + std::string(size_t(width - 6), '.') + "100%";
  const int middle = width / 2 - 1;
  // "50%" must not touch the end labels' cells, so it appears from width 11 on; at width 20 it
  // starts at index 9.
  if (middle >= 2 && middle + 3 <= width - 4) scale.replace(size_t(middle), 3, "50%");
  return scale;
}

}  // namespace

int DrawBar(Console& con, int row, int col, int width, Attr attr, long done, long total) {
  if (done < 2) WriteAt(con, row + 1, col, attr, Scale(width));
  const long t = std::max(1L, total);
  // Keeps d between 1 and t, so 0 of 4 shows as 25 percent. For 1 of 3 at width 20, 33 percent
  // fills 6 cells.
  const long d = std::max(1L, std::min(done, t));
  const int percent = int(std::lround(double(d) / double(t) * 100.0));
  const int filled = std::max(0, width) * percent / 100;
  WriteAt(con, row, col, attr, std::string(size_t(filled), char(kProgressFill)));
  WriteAt(con, row, col + filled, WithForeground(kUnfilledForeground, attr),
          std::string(size_t(std::max(0, width - filled)), char(kFullBlock)));
  return percent;
}

}  // namespace console
