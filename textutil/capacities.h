// Texts are std::string of code page 437 bytes; a record field keeps at most
// its capacity, and CutTo is the one place that enforces it.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace textutil {

// Capacities of the record fields and of the texts every routine handles.
constexpr size_t kShortStringCapacity = 255;
constexpr size_t kPathCapacity = 79;

// The first `capacity` characters of `s` (all of it when shorter).
inline std::string CutTo(std::string_view s, size_t capacity) {
  return std::string(s.substr(0, capacity));
}

}  // namespace textutil
