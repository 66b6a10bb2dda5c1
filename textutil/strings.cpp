// Short-string helpers: blanks, padding, tokens, removal and replacement.
#include "textutil/strings.h"

#include "textutil/cp437_case.h"

namespace textutil {

bool IsBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string TrimLeft(std::string_view s) {
  size_t first = s.find_first_not_of(' ');
  // Text that was empty stays empty; only a run of blanks shrinks to one.
  if (first == std::string_view::npos) return s.empty() ? std::string() : std::string(" ");
  return std::string(s.substr(first));
}

std::string TrimRight(std::string_view s) {
  size_t last = s.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(s.substr(0, last + 1));
}

std::string Trim(std::string_view s) {
  size_t first = s.find_first_not_of(' ');
  // Leaves before substr, which would throw if given npos as its start. Going through TrimLeft
  // instead would leave one blank here.
  if (first == std::string_view::npos) return std::string();
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

std::string PadRight(std::string_view s, size_t width) {
  std::string padded(s.substr(0, width));
  // The text was already cut to the width, so this only ever adds blanks.
  padded.resize(width, ' ');
  return padded;
}

std::string PadLeft(std::string_view s, size_t width) {
  // Too long a text keeps its front: "12345" in width 3 gives "123". This exit also keeps the
  // unsigned subtraction below from wrapping.
  if (s.size() >= width) return std::string(s.substr(0, width));
  return std::string(width - s.size(), ' ') + std::string(s);
}

std::string CharString(char ch, size_t count) { return std::string(count, ch); }

std::string ExtractToken(std::string& s, char delim) {
  size_t at = s.find(delim);
  std::string token;
  if (at == std::string::npos) {
    token.swap(s);
  } else {
    token = s.substr(0, at);
    // Repeated delimiters yield empty tokens: "a,,b" gives "a", "" and "b". After "a," the rest is
    // empty, just as when no delimiter was found.
    s.erase(0, at + 1);
  }
  return token;
}

std::string RemoveChar(std::string_view s, char ch) { return RemoveChars(s, std::string_view(&ch, 1)); }

std::string RemoveChars(std::string_view s, std::string_view set) {
  std::string kept;
  for (char c : s)
    if (set.find(c) == std::string_view::npos) kept += c;
  return kept;
}

std::string BlankChars(std::string_view s, std::string_view set) {
  std::string blanked(s);
  for (char& c : blanked)
    if (set.find(c) != std::string_view::npos) c = ' ';
  return blanked;
}

std::string CentreTrimmed(std::string_view s, size_t width) {
  std::string trimmed = Trim(s);
  if (trimmed.size() >= width) return trimmed.substr(0, width);
  // Rounds down: "abc" in width 8 gets 2 blanks before and 3 behind.
  size_t before = (width - trimmed.size()) / 2;
  return PadRight(std::string(before, ' ') + trimmed, width);
}

std::string DefaultIfBlank(std::string_view s, std::string_view fallback) {
  return std::string(IsBlank(s) ? fallback : s);
}

std::string ReplaceChar(std::string_view s, char from, char to) {
  std::string replaced(s);
  for (char& c : replaced)
    if (c == from) c = to;
  return replaced;
}

// Padding goes behind the text, so "7" in width 3 becomes "700", while " 7" becomes "070".
std::string BlanksToZeros(std::string_view s, size_t width) { return ReplaceChar(PadRight(s, width), ' ', '0'); }

std::string HexText(uint32_t value, int digits) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string hex(8, '0');
  // Fills from the lowest digit at index 7 backwards, four bits a step.
  for (int i = 7; i >= 0; --i, value >>= 4) hex[i] = kHexDigits[value & 0xF];
  // Out-of-range digit counts are clamped so the result is never empty.
  if (digits < 1) digits = 1;
  if (digits > 8) digits = 8;
  // Higher digits are dropped silently: 0x1A2B with 2 digits gives "2B".
  return hex.substr(8 - digits);
}

bool ContainsText(std::string_view sub, std::string_view s) {
  // An empty search text is found at position 0, so it counts as contained.
  return UpperStr(s).find(UpperStr(sub)) != std::string::npos;
}

}  // namespace textutil
