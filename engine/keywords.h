// Keyword lists of member headers: free text normalised into upper-case
// words of three or more letters, comma-separated, without noise words.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The list never reaches this length while words are appended.
constexpr size_t kKeywordListLimit = 70;

std::string NormalizeKeywords(std::string_view text);

}  // namespace engine
