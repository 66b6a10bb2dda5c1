// Case handling of host file names. Spellings tried and reported change
// ASCII letters only; equality folds with the system's upper-casing, since
// a name the system has upper-cased must still find the file it came from.
#pragma once
#include <string>
#include <string_view>

#include "host/cp437_upper.h"

namespace host {

inline char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

inline std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Cp437Upper(a[i]) != Cp437Upper(b[i])) return false;
  return true;
}

// Among host names equal ignoring case, the one a DOS name stands for: the
// all-upper spelling, else the all-lower one, else the byte-wise smallest,
// so the choice never depends on directory order.
inline bool PreferredSpelling(const std::string& a, const std::string& b) {
  auto rank = [](const std::string& name) { return name == AsciiUpper(name) ? 0 : name == AsciiLower(name) ? 1 : 2; };
  int rankA = rank(a), rankB = rank(b);
  return rankA != rankB ? rankA < rankB : a < b;
}

}  // namespace host
