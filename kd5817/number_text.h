// Numbers as the command line and the header fields write them: "-" is
// filler, "$" starts hexadecimal digits, anything else makes the text invalid.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kd {

// Every "-" is dropped; then leading blanks, an optional "+", and decimal
// digits or "$" and hexadecimal digits. Empty, other characters or a value
// beyond 32 bits give nothing.
std::optional<uint32_t> ConvertNumber(std::string_view text);

// A header field: decimal, or hexadecimal when `hex` is set.
std::optional<uint32_t> ConvertField(std::string_view field, bool hex);

// `value` in upper-case hexadecimal, at least `width` digits.
std::string HexText(uint32_t value, int width);

// `text` padded on the left with `fill` to `width` characters.
std::string PadLeft(std::string_view text, size_t width, char fill);

}  // namespace kd
