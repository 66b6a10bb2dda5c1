// How a member's stored name and DOS date look outside the packet: the
// file name an extraction may write, and the date and time as text.
#pragma once
#include <cstdint>
#include <string>

namespace collection {

// The stored name's last part, or "" when it cannot name a file safely
// (empty, "." or "..", or holding a control character).
std::string SafeOutputName(const std::string& stored);
// "1994-11-05 12:34:56" from a member header's DOS date and time.
std::string DateTimeText(uint16_t date, uint16_t time);
// "1994-11-05" from a DOS date.
std::string DateText(uint16_t date);

}  // namespace collection
