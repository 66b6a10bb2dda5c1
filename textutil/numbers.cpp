// Number texts and conversions: decimal and real forms in a width, picture
// formatting, and strict text-to-number parsing.
#include "textutil/numbers.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "textutil/capacities.h"
#include "textutil/strings.h"

namespace textutil {
namespace {

// Right-aligns `digits` in `width`; zero padding goes after a minus sign so
// that -5 in four places reads "-005", not "00-5".
std::string AlignNumber(std::string digits, int width, bool zeros) {
  if (!zeros) return digits;
  // A zero or negative width gives a target of 0, so nothing is padded. Digits already at or past
  // the target come back whole, never cut.
  size_t target = width > 0 ? std::min(static_cast<size_t>(width), kShortStringCapacity) : 0;
  if (digits.size() >= target) return digits;
  size_t signLength = !digits.empty() && digits[0] == '-' ? 1 : 0;
  digits.insert(signLength, target - digits.size(), '0');
  return digits;
}

bool IsPictureSlot(char c) { return c == '!' || c == '#' || c == '*' || c == '@'; }

// Thousands separators every three characters from the right; a leading
// minus sign is kept in front of the first group.
std::string GroupThousands(std::string_view value) {
  // The sign is split off so it doesn't count towards a group: "-1234567" has a body of 7
  // characters, gets commas where 6 and 3 remain, and gives "-1,234,567".
  std::string_view sign = !value.empty() && value[0] == '-' ? value.substr(0, 1) : std::string_view();
  std::string_view body = value.substr(sign.size());
  std::string grouped;
  for (size_t i = 0; i < body.size(); ++i) {
    if (i > 0 && (body.size() - i) % 3 == 0) grouped += ',';
    grouped += body[i];
  }
  return std::string(sign) + grouped;
}

// Integers: optional sign and decimal digits, or "$" and hexadecimal digits.
bool ParseInteger(std::string_view s, int64_t low, int64_t high, int64_t& value) {
  // Cleared first, so every failing return leaves 0 in `value`.
  value = 0;
  std::string text = Trim(s);
  size_t at = 0;
  bool negative = false;
  // The sign comes before the "$", so "-$1F" reads as -31 and "$-1F" fails.
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  int base = 10;
  if (at < text.size() && text[at] == '$') {
    base = 16;
    ++at;
  }
  // Rejects blank text as well as a lone sign or "$".
  if (at == text.size()) return false;
  int64_t magnitude = 0;
  for (; at < text.size(); ++at) {
    char c = text[at];
    int digit = c >= '0' && c <= '9' ? c - '0'
                : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                      : -1;
    if (digit < 0) return false;
    magnitude = magnitude * base + digit;
    // Checked after each digit, so the next multiplication by at most 16 starts from no more than
    // 2^40 and cannot overflow 64 bits.
    if (magnitude > (int64_t{1} << 40)) return false;  // far beyond every target range
  }
  // The sign is applied before the range check, so a 16-bit target takes "-32768" but refuses
  // "32768".
  int64_t result = negative ? -magnitude : magnitude;
  if (result < low || result > high) return false;
  value = result;
  return true;
}

// Stricter than strtod, which would also take "inf", "nan", hexadecimal or a number followed by
// other text. Digits may stand on either side of the point: ".5" and "5." pass, "." does not.
bool IsRealSyntax(const std::string& text) {
  size_t at = 0;
  auto digits = [&] {
    size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at - start;
  };
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  size_t mantissa = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (digits() == 0) return false;
  }
  return at == text.size();
}

// The target type supplies the range, so the narrowing cast loses nothing; on failure `wide` is 0
// and so is the result.
template <typename T>
bool ConvertInteger(std::string_view s, T& value) {
  int64_t wide = 0;
  bool ok = ParseInteger(s, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), wide);
  value = static_cast<T>(wide);
  return ok;
}

}  // namespace

std::string NumberText(int32_t n, int width, bool zeros) { return AlignNumber(std::to_string(n), width, zeros); }

std::string RealText(double x, int width, int decimals, bool zeros) {
  // Decimals are kept to what a double can show.
  if (decimals < 0) decimals = 0;
  if (decimals > 18) decimals = 18;
  // The longest text, 309 integer digits with a sign, a point and 18 decimals, fits with its
  // terminator.
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return AlignNumber(text, width, zeros);
}

// A comma anywhere in the picture selects grouping and the rest of the picture is ignored.
// Otherwise slots fill from the left: "123" in "##/##" gives "12/3 ", and surplus characters of
// the value are dropped.
std::string FormatPicture(std::string_view value, std::string_view picture) {
  if (picture.find(',') != std::string_view::npos) return GroupThousands(value);
  std::string result(picture);
  size_t next = 0;
  for (char& c : result) {
    if (!IsPictureSlot(c)) continue;
    c = next < value.size() ? value[next++] : ' ';
  }
  return result;
}

bool TextToByte(std::string_view s, uint8_t& value) { return ConvertInteger(s, value); }
bool TextToInt(std::string_view s, int16_t& value) { return ConvertInteger(s, value); }
bool TextToLong(std::string_view s, int32_t& value) { return ConvertInteger(s, value); }

bool TextToReal(std::string_view s, double& value) {
  value = 0;
  std::string text = Trim(s);
  if (!IsRealSyntax(text)) return false;
  errno = 0;
  double parsed = std::strtod(text.c_str(), nullptr);
  // Only overflow fails; a number too small for a double also may set ERANGE, but its finite
  // result is kept.
  if (errno == ERANGE && std::isinf(parsed)) return false;
  value = parsed;
  return true;
}

}  // namespace textutil
