// Keyword normalisation: words split at separators, upper-cased, noise and
// short words dropped, joined by commas within the keys field's capacity.
#include "engine/keywords.h"

#include "textutil/cp437_case.h"
#include "textutil/strings.h"

namespace engine {
namespace {

// A word containing any substring of this text is noise ("HEM", "ROM" too).
constexpr std::string_view kNoiseWords = "AND THE THEIR THOSE FROM FOR THEM YOU WITH THEN";
constexpr size_t kShortestWord = 3;

// Codes below 64 (controls, blank, digits, "!" to "?") and "[\]^_`".
bool IsSeparator(unsigned char c) { return c < 64 || (c >= '[' && c <= '`'); }

}  // namespace

std::string NormalizeKeywords(std::string_view text) {
  std::string remaining(text);
  for (char& c : remaining)
    if (IsSeparator(static_cast<unsigned char>(c))) c = ' ';
  remaining = textutil::Trim(remaining);

  std::string result;
  while (!remaining.empty()) {
    std::string word = textutil::UpperStr(textutil::ExtractToken(remaining, ' '));
    remaining = textutil::Trim(remaining);
    if (word.size() < kShortestWord || kNoiseWords.find(word) != std::string_view::npos) continue;
    if (result.size() + word.size() + 1 >= kKeywordListLimit) continue;
    result += word;
    result += ',';
  }
  if (!result.empty()) result.pop_back();
  return result;
}

}  // namespace engine
