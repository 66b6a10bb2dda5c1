// The character filters of the entry editor, and which characters can be typed.
#pragma once
#include <cstdint>
#include <optional>

namespace console {

constexpr int kFilterAll = 0, kFilterLettersAndBlank = 1, kFilterUpper = 2, kFilterLower = 3,
              kFilterInteger = 4, kFilterReal = 5, kFilterDate = 6, kFilterTime = 7;

// The character as filter `filter` lets it in (perhaps case-changed), or
// nothing when refused. Unknown filters accept everything.
std::optional<uint8_t> ApplyFilter(int filter, uint8_t ch);
// Codes 32..126, 128..168 and 224..239.
bool IsPrintable(uint8_t ch);

}  // namespace console
