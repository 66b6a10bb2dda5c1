// Number conversion and the small formatting helpers of the block texts,
// shared by the command line, the header and the messages.
#include "kd5817/number_text.h"

namespace kd {

// Turns field text into numbers and back, with ConvertNumber doing all the parsing and PadLeft the
// filling for HexText. Since each "-" goes first, "--12" reads as 12, not as a negative number.
std::optional<uint32_t> ConvertNumber(std::string_view text) {
  std::string rest;
  for (char ch : text)
    if (ch != '-') rest.push_back(ch);
  size_t i = 0;
  while (i < rest.size() && rest[i] == ' ') ++i;
  if (i < rest.size() && rest[i] == '+') ++i;
  unsigned base = 10;
  if (i < rest.size() && rest[i] == '$') {
    base = 16;
    ++i;
  }
  // Refuses an empty text and a lone "+" or "$".
  if (i == rest.size()) return std::nullopt;
  uint64_t value = 0;
  for (; i < rest.size(); ++i) {
    char ch = rest[i];
    unsigned digit;
    if (ch >= '0' && ch <= '9') digit = static_cast<unsigned>(ch - '0');
    else if (base == 16 && ch >= 'A' && ch <= 'F') digit = static_cast<unsigned>(ch - 'A' + 10);
    else if (base == 16 && ch >= 'a' && ch <= 'f') digit = static_cast<unsigned>(ch - 'a' + 10);
    else return std::nullopt;
    value = value * base + digit;
    // Checked after each digit, so the 64-bit value cannot wrap however long the text is.
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

std::optional<uint32_t> ConvertField(std::string_view field, bool hex) {
  if (!hex) return ConvertNumber(field);
  // "--1F" becomes "$1F", 31. An empty field leaves a lone "$" and one with its own "$" gets two;
  // both give nothing.
  std::string marked = "$";
  for (char ch : field)
    if (ch != '-') marked.push_back(ch);
  return ConvertNumber(marked);
}

std::string HexText(uint32_t value, int width) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  // Runs at least once, so zero still gives a digit.
  do {
    text.insert(text.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  return PadLeft(text, static_cast<size_t>(width), '0');
}

// Text already at `width` or longer is returned whole, never cut.
std::string PadLeft(std::string_view text, size_t width, char fill) {
  std::string padded(text.size() < width ? width - text.size() : 0, fill);
  padded += text;
  return padded;
}

}  // namespace kd
