// Upper- and lower-casing of code page 437 text: ASCII letters plus the
// accented letters, which fold to their capital or to a plain letter.
#pragma once
#include <string>
#include <string_view>

namespace textutil {

char UpCase(char ch);
std::string UpperStr(std::string_view s);
char LowerChar(char ch);
std::string LowerStr(std::string_view s);

}  // namespace textutil
