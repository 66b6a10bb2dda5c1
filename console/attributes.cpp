// Attribute helpers and Centre.
#include "console/attributes.h"

namespace console {

// Derives padded text and attribute bytes from the arguments alone, and answers display questions
// from the console's settings.
std::string Centre(std::string_view text, int width) {
  int length = int(text.size());
  if (length >= width) return std::string(text);
  int before = (width - length) / 2;
  return std::string(size_t(before), ' ') + std::string(text) +
         std::string(size_t(width - length - before), ' ');
}

Attr WithForeground(int fg, Attr attr) {
  Attr result = Attr((attr & 0xF0) | (fg & 0x0F));
  return result == 0 ? Attr(7) : result;
}

Attr Inverse(Attr attr) {
  int background = attr & 0x07;
  // The old intensity bit is dropped, since the background has no place for it: 0x9E becomes 0x69.
  int foreground = ((attr >> 4) & 0x07) | ((attr & 0x80) ? 0x08 : 0);
  return Attr(background << 4 | foreground);
}

int DisplayKind(const Console& con) { return con.settings.displayKind; }

bool IsMonochrome(const Console& con) {
  int kind = con.settings.displayKind;
  return kind == 1 || kind == 3 || kind == 5 || kind == 7;
}

}  // namespace console
