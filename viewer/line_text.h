// How the viewer turns a line of the file into the text it shows: bells
// removed, tabs expanded, and the hexadecimal and stripped forms.
#pragma once
#include <string>
#include <string_view>

namespace viewer {

constexpr size_t kMaxShownLength = 255;

std::string RemoveBells(std::string_view line);
// Text after a tab resumes at the next column of the form 8k + 1.
std::string ExpandTabs(std::string_view line);
// Groups of 16 characters, each followed by their codes in hexadecimal
// between two 179 bars; as many groups as the screen width / 5.
std::string HexForm(std::string_view line, int screenWidth);
// Keeps printable ASCII, tab, line feed and carriage return.
std::string StripControlAndHigh(std::string_view line);

}  // namespace viewer
