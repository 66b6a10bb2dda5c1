// Line transformations of the viewer; every result is cut at 255 characters.
#include "viewer/line_text.h"

#include <algorithm>

namespace viewer {
namespace {

constexpr char kBell = 7;
constexpr char kTab = 9;
constexpr size_t kTabWidth = 8;
constexpr size_t kHexGroup = 16;
constexpr char kBar = char(179);

// The unsigned parameter makes bytes from 128 up compare as high values, not negative ones.
bool Stripped(unsigned char c) {
  return !((c >= 32 && c <= 126) || c == 9 || c == 10 || c == 13);
}

std::string Cut(std::string text) {
  if (text.size() > kMaxShownLength) text.resize(kMaxShownLength);
  return text;
}

}  // namespace

std::string RemoveBells(std::string_view line) {
  std::string out(line);
  out.erase(std::remove(out.begin(), out.end(), kBell), out.end());
  return Cut(std::move(out));
}

std::string ExpandTabs(std::string_view line) {
  std::string out;
  for (char c : line) {
    // Only a tab can overshoot the limit: one at column 255 brings the length to 256, and Cut
    // trims it.
    if (out.size() >= kMaxShownLength) break;
    if (c != kTab) {
      out += c;
      continue;
    }
    const size_t position = out.size() + 1;  // 1-based column of the tab
    out += ' ';
    // For a tab at column 3, one space plus five more fill column 8, so text resumes at 9. At
    // column 8 the single space is enough.
    if (position % kTabWidth != 0) out.append(kTabWidth - position % kTabWidth, ' ');
  }
  return Cut(std::move(out));
}

// Width 80 asks for 16 groups, but five full ones take 250 characters and the bars of three empty
// ones reach 256, which ends the loop and is cut to 255.
std::string HexForm(std::string_view line, int screenWidth) {
  static const char kDigits[] = "0123456789ABCDEF";
  const size_t width = size_t(std::max(screenWidth, 0));
  std::string padded(line.substr(0, width));
  padded.resize(width, ' ');
  std::string out;
  // Groups past the padded line are empty: only their bars remain.
  for (size_t group = 0; group < width / 5 && out.size() < kMaxShownLength; ++group) {
    // The min keeps substr from throwing once the groups run past the padded text.
    const size_t start = std::min(group * kHexGroup, padded.size());
    const std::string_view chars = std::string_view(padded).substr(start, kHexGroup);
    out += chars;
    out += kBar;
    // Unsigned, so the shift yields an index from 0 to 15 for high bytes too; A gives 41.
    for (unsigned char c : chars) {
      out += kDigits[c >> 4];
      out += kDigits[c & 15];
    }
    out += kBar;
  }
  return Cut(std::move(out));
}

// Dropped characters leave no gap, so later text moves left.
std::string StripControlAndHigh(std::string_view line) {
  std::string out;
  for (unsigned char c : line)
    if (!Stripped(c)) out += char(c);
  return Cut(std::move(out));
}

}  // namespace viewer
