// Short-string helpers: blanks, padding, tokens, character removal and
// replacement, hexadecimal text and case-insensitive containment.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace textutil {

bool IsBlank(std::string_view s);  // empty or blanks only
// TrimLeft keeps a single blank when `s` is all blanks.
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string Trim(std::string_view s);
// Padded with blanks to `width`, or cut to `width` when longer.
std::string PadRight(std::string_view s, size_t width);
std::string PadLeft(std::string_view s, size_t width);
std::string CharString(char ch, size_t count);
// The text before the first `delim`, removed from `s` with the delimiter;
// without a `delim`, all of `s`, and `s` becomes empty.
std::string ExtractToken(std::string& s, char delim);
std::string RemoveChar(std::string_view s, char ch);
std::string RemoveChars(std::string_view s, std::string_view set);
std::string BlankChars(std::string_view s, std::string_view set);  // set members become blanks
// Trimmed, then centred in `width` (the odd blank goes behind); cut when longer.
std::string CentreTrimmed(std::string_view s, size_t width);
std::string DefaultIfBlank(std::string_view s, std::string_view fallback);
std::string ReplaceChar(std::string_view s, char from, char to);
// PadRight(s, width) with every blank turned into "0".
std::string BlanksToZeros(std::string_view s, size_t width);
// The last `digits` (1 to 8) characters of the eight-digit upper-case hex form.
std::string HexText(uint32_t value, int digits);
// True when UpperStr(sub) occurs in UpperStr(s).
bool ContainsText(std::string_view sub, std::string_view s);

}  // namespace textutil
