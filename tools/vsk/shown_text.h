// How texts from a packet (names, titles, fields, member content) are shown:
// on a terminal as code page 437 glyphs with no control byte let through,
// and inside JSON documents as escaped UTF-8 that keeps every byte's meaning.
#pragma once
#include <string>
#include <string_view>

namespace vsk {

// Outside data for a terminal or a log line: every byte as its glyph, so no
// escape sequence from a packet reaches the terminal.
std::string ShownText(std::string_view cp437);
// Member text: as ShownText, but line ends and tabs keep their meaning.
std::string ShownContent(std::string_view cp437);
// One line of member text: as ShownText, but a tab stays a tab.
std::string ShownLine(std::string_view cp437);
// A JSON string literal (quotes included); control bytes become \u escapes.
std::string JsonString(std::string_view cp437);

}  // namespace vsk
