// Outside text for terminals and JSON, through the host's code page 437
// glyph table and its rule for outside text.
#include "tools/vsk/shown_text.h"

#include <cstdio>

#include "host/cp437_text.h"

namespace vsk {
namespace {

// Converts code page 437 bytes to UTF-8 in forms that differ in which control bytes survive.
// Glyphs keeps CR, LF and tab, ShownLine keeps the tab alone, and JsonString escapes control
// bytes.
std::string Glyphs(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (const char c : cp437) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == '\r' || byte == '\n' || byte == '\t')
      out += c;
    else if (byte >= 32 && byte < 127)
      out += c;
    else
      out += host::Cp437Glyph(byte);
  }
  return out;
}

}  // namespace

std::string ShownText(std::string_view cp437) { return host::OutsideTextUtf8(cp437); }
std::string ShownContent(std::string_view cp437) { return Glyphs(cp437); }

std::string ShownLine(std::string_view cp437) {
  std::string out;
  // Shows the pieces between tabs one by one and puts the tabs back. The loop ends at the piece
  // with no tab after it, so empty input or a trailing tab gives one last empty piece.
  for (size_t start = 0;;) {
    const size_t tab = cp437.find('\t', start);
    out += ShownText(cp437.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return out;
    out += '\t';
    start = tab + 1;
  }
}

std::string JsonString(std::string_view cp437) {
  std::string out = "\"";
  for (const char c : cp437) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 32 || byte == 127) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", byte);
      out += escape;
    } else if (byte < 127) {
      out += c;
    } else {
      out += host::Cp437Glyph(byte);
    }
  }
  return out + "\"";
}

}  // namespace vsk
