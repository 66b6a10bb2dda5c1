// Output names from stored names, and DOS dates as text.
#include "collection/member_names.h"

#include <cstdio>

#include "host/dos_time.h"

namespace collection {

std::string SafeOutputName(const std::string& stored) {
  // Backslash, slash and colon all end a directory part, so "C:\DOCS\A.TXT" gives "A.TXT", and a
  // name ending in one of them gives "".
  const size_t cut = stored.find_last_of("\\/:");
  const std::string name = cut == std::string::npos ? stored : stored.substr(cut + 1);
  if (name.empty() || name == "." || name == "..") return std::string();
  // Without the cast, bytes from 128 up could be negative where char is signed and be refused as
  // control characters.
  for (const char c : name)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return std::string();
  return name;
}

std::string DateTimeText(uint16_t date, uint16_t time) {
  const host::LocalDateTime when = host::UnpackDateTime(static_cast<uint32_t>(date) << 16 | time);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", when.year, when.month, when.day, when.hour,
                when.minute, when.second);
  return text;
}

// The date fills the first ten characters, as in "1994-11-05".
std::string DateText(uint16_t date) { return DateTimeText(date, 0).substr(0, 10); }

}  // namespace collection
