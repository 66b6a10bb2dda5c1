// The error box's texts: the description of every code the system can
// produce, the category of a code and the title of each category.
#pragma once
#include <string>
#include <string_view>

#include "host/status_codes.h"

namespace errors {

// Run-time error numbers.
constexpr status::Code kDivisionByZero = 200;
constexpr status::Code kStackOverflow = 202;
constexpr status::Code kHeapOverflow = 203;
constexpr status::Code kInvalidPointer = 204;
constexpr status::Code kFirstUncapturedRunTimeError = 208;

constexpr std::string_view kSourceLabel = "Error Source      : ";
constexpr std::string_view kCodeLabel = "Error Code        : ";
constexpr std::string_view kDescriptionLabel = "Error Description : ";
constexpr std::string_view kAdviceLabel = "Action To Take    : ";

// The code in decimal + " - $" + the code as 4 hexadecimal digits.
std::string CodeText(status::Code code);

// "Unknown error #" + the code right-aligned in 3 + " " for codes without a text.
std::string ErrorDescription(status::Code code);
// The category of a code when the operating system supplies none.
int CodeCategory(status::Code code);
std::string_view CategoryTitle(int category);
// Where a DOS error (below 98) arose, as the operating system's extended
// error information would report it.
int ErrorLocus(status::Code code);

}  // namespace errors
