// Character filters 0..7.
#include "console/char_filter.h"

#include <cctype>

#include "textutil/cp437_case.h"

namespace console {

// Decides byte by byte what may be typed: a filter refuses a character, passes it or changes its
// case, and the printable test stands apart from the filters.
bool IsPrintable(uint8_t ch) {
  return (ch >= 32 && ch <= 126) || (ch >= 128 && ch <= 168) || (ch >= 224 && ch <= 239);
}

std::optional<uint8_t> ApplyFilter(int filter, uint8_t ch) {
  const bool digit = ch >= '0' && ch <= '9';
  bool accepted = true;
  switch (filter) {
    // From 65 up this also passes signs such as "[" and "_" and the codes above 127, not just
    // letters.
    case kFilterLettersAndBlank: accepted = ch == ' ' || ch >= 65; break;
    // The two case filters return at once, since they refuse nothing.
    case kFilterUpper: return uint8_t(textutil::UpCase(char(ch)));
    case kFilterLower: return (ch >= 'A' && ch <= 'Z') ? uint8_t(ch + 32) : ch;
    case kFilterInteger: accepted = digit || ch == '-'; break;
    case kFilterReal: accepted = digit || ch == '-' || ch == '.'; break;
    case kFilterDate: accepted = digit || ch == '-' || ch == '/'; break;
    case kFilterTime:
      accepted = digit || ch == ':' || std::toupper(ch) == 'A' || std::toupper(ch) == 'M' ||
                 std::toupper(ch) == 'P';
      break;
    default: break;
  }
  if (!accepted) return std::nullopt;
  return ch;
}

}  // namespace console
