// Number texts: right-aligned decimal and real forms, picture formatting,
// and text-to-number conversions that report success.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace textutil {

// `n` right-aligned in `width`; with `zeros` the padding is "0" (after a
// minus sign), otherwise the leading blanks are removed.
std::string NumberText(int32_t n, int width, bool zeros);
std::string RealText(double x, int width, int decimals, bool zeros);
// With "," in the picture: thousands separators; otherwise "!", "#", "*" and
// "@" take the next character of `value` and other characters are copied.
std::string FormatPicture(std::string_view value, std::string_view picture);

// Surrounding blanks are allowed; anything else that does not convert, or a
// value out of the type's range, fails and yields 0.
bool TextToByte(std::string_view s, uint8_t& value);
bool TextToInt(std::string_view s, int16_t& value);
bool TextToLong(std::string_view s, int32_t& value);
bool TextToReal(std::string_view s, double& value);

}  // namespace textutil
