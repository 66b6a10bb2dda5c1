// Length-prefixed 8-bit strings of fixed capacity, as packet records hold
// them; the unused bytes are kept so a record read and written back is unchanged.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <size_t Capacity>
struct ShortString {
  static constexpr size_t kCapacity = Capacity;

  uint8_t length = 0;  // as stored; may exceed Capacity in a corrupt record
  std::array<char, Capacity> chars{};

  // The meaningful characters; a stored length above the capacity is cut.
  std::string Str() const { return std::string(chars.data(), Length()); }
  std::string_view View() const { return std::string_view(chars.data(), Length()); }
  size_t Length() const { return std::min<size_t>(length, Capacity); }
  // Stores `text` cut to the capacity; bytes after it keep their old values.
  void Assign(std::string_view text) {
    const size_t n = std::min(text.size(), Capacity);
    std::memcpy(chars.data(), text.data(), n);
    length = static_cast<uint8_t>(n);
  }
  bool operator==(std::string_view text) const { return View() == text; }
};
