// Console tests' helpers: a console fed from a key string, and the screen
// model read back as text pictures (glyphs, or attributes through a legend).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437_unicode.h"

namespace console_test {

// `terminal` makes polls see the keys (as typed on a keyboard); otherwise
// the keys are a script. Line output is collected in `*printed` when given.
inline std::unique_ptr<console::Console> MakeConsole(std::string keys = "", int rows = 25,
                                                     int cols = 80, bool terminal = false,
                                                     std::string* printed = nullptr) {
  using console::KeySource;
  auto con = std::make_unique<console::Console>(
      rows, cols,
      KeySource(console::StringBytes(std::move(keys)),
                terminal ? KeySource::Mode::Terminal : KeySource::Mode::Script, 0));
  if (printed) con->SetLineOutput([printed](std::string_view text) { *printed += text; });
  else con->SetLineOutput([](std::string_view) {});
  return con;
}

// Rows top..bottom, columns left..right as UTF-8 glyphs.
inline std::vector<std::string> Glyphs(const console::Console& con, int top, int left, int bottom,
                                       int right) {
  std::vector<std::string> rows;
  for (int r = top; r <= bottom; ++r) {
    std::string row;
    for (int c = left; c <= right; ++c) row += console::Cp437Glyph(con.screen.At(r, c).ch);
    rows.push_back(row);
  }
  return rows;
}

// The same area's attributes, one legend character per cell ('?' if unlisted).
inline std::vector<std::string> Attrs(const console::Console& con, int top, int left, int bottom,
                                      int right, const std::map<console::Attr, char>& legend) {
  std::vector<std::string> rows;
  for (int r = top; r <= bottom; ++r) {
    std::string row;
    for (int c = left; c <= right; ++c) {
      auto found = legend.find(con.screen.At(r, c).attr);
      row += found == legend.end() ? '?' : found->second;
    }
    rows.push_back(row);
  }
  return rows;
}

inline std::string Repeat(const std::string& glyph, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += glyph;
  return out;
}

// Fills the screen with a pattern so that a restore is seen cell by cell.
inline void FillPattern(console::Console& con) {
  for (int r = 1; r <= con.screen.Rows(); ++r)
    for (int c = 1; c <= con.screen.Cols(); ++c)
      con.screen.Put(r, c, console::Cell{uint8_t('A' + (r * 7 + c) % 26), uint8_t((r + c) % 128)});
}

inline std::vector<console::Cell> AllCells(const console::Console& con) {
  std::vector<console::Cell> cells;
  for (int r = 1; r <= con.screen.Rows(); ++r)
    for (int c = 1; c <= con.screen.Cols(); ++c) cells.push_back(con.screen.At(r, c));
  return cells;
}

}  // namespace console_test
