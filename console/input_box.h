// The one-field dialog: a sunken panel window with a title and a prompt.
#pragma once
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/key_codes.h"

namespace console {

KeyCode InputBox(Console& con, std::string& value, std::string_view title, std::string_view prompt,
                 Attr boxAttr, Attr editAttr, Attr titleAttr, int filter);

}  // namespace console
