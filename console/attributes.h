// Attribute arithmetic, centring a text, and the kind of display.
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

// Blank padding on both sides; the odd blank goes behind.
std::string Centre(std::string_view text, int width);
// Foreground `fg` with the background and blink of `attr`; 0 becomes 7.
Attr WithForeground(int fg, Attr attr);
// Foreground and background swapped; blink becomes the new foreground's intensity.
Attr Inverse(Attr attr);
int DisplayKind(const Console& con);
bool IsMonochrome(const Console& con);

}  // namespace console
