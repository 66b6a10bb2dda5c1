// Number fields: the line editor over a number's text, with the range check
// and its "Out Of Range (" message.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key_codes.h"

namespace console {

struct NumberRange {
  int decimals = 0;
  double min = 0, max = 99999999;
};
// "decimals,min,max"; an empty or missing part keeps the default above.
NumberRange ParseRange(std::string_view range);

// Edits `text`. Leaving with Enter or with a key outside `exitKeys` checks the
// number: outside the range (or no number) it buzzes, shows the range for
// 1.5 seconds, and an Enter becomes key::kNone so that the field is kept. A
// valid number is stored back with the range's decimals.
KeyCode EditNumberText(Console& con, std::string& text, int row, int col, const NumberRange& range,
                       const KeySet& exitKeys, Attr attr, std::string_view picture, int filter);
KeyCode EditNumber(Console& con, double& value, int row, int col, const NumberRange& range,
                   const KeySet& exitKeys, Attr attr, std::string_view picture);
KeyCode EditLongInt(Console& con, int32_t& value, int row, int col, const NumberRange& range,
                    const KeySet& exitKeys, Attr attr, std::string_view picture);
KeyCode EditInteger(Console& con, int16_t& value, int row, int col, const NumberRange& range,
                    const KeySet& exitKeys, Attr attr, std::string_view picture);
KeyCode EditByte(Console& con, uint8_t& value, int row, int col, const NumberRange& range,
                 const KeySet& exitKeys, Attr attr, std::string_view picture);

}  // namespace console
