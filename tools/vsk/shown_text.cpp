// Outside text for terminals and JSON, through the console's code page 437
// glyph table.
#include "tools/vsk/shown_text.h"

#include <cstdio>

#include "console/cp437_unicode.h"

namespace vsk {
namespace {

std::string Glyphs(std::string_view cp437, bool keepLayout) {
  std::string out;
  out.reserve(cp437.size());
  for (const char c : cp437) {
    const auto byte = static_cast<uint8_t>(c);
    if (keepLayout && (byte == '\r' || byte == '\n' || byte == '\t'))
      out += c;
    else if (byte >= 32 && byte < 127)
      out += c;
    else
      out += console::Cp437Glyph(byte);
  }
  return out;
}

}  // namespace

std::string ShownText(std::string_view cp437) { return Glyphs(cp437, false); }
std::string ShownContent(std::string_view cp437) { return Glyphs(cp437, true); }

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
      out += console::Cp437Glyph(byte);
    }
  }
  return out + "\"";
}

}  // namespace vsk
