// A doubly linked list of items kept in insertion or sorted order, with a
// current item, compare kinds for numbers and strings, and soft-failing inserts.
#pragma once
#include <cstdint>
#include <functional>
#include <list>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

namespace textutil {

enum class CompareKind : uint8_t {
  UnsignedByte = 1,
  SignedByte = 2,
  SignedWord = 3,
  SignedLong = 4,
  UnsignedWord = 5,
  String = 6,
  Real = 7,
};

enum class InsertMode : uint8_t {
  Sorted = 0,  // ascending: before the first item equal to or greater than it
  SortedAlso = 1,
  Front = 2,
  AfterCurrent = 3,
  BeforeCurrent = 4,
  End = 5,
};

// Numeric items compare as the kind's type (a wider item is narrowed first);
// string items compare byte by byte whatever the kind. A compare routine,
// when given, replaces the kind (negative, zero or positive as a < b, ==, >).
template <typename Item>
class SortedList {
 public:
  using Compare = std::function<int(const Item&, const Item&)>;
  using const_iterator = typename std::list<Item>::const_iterator;

  explicit SortedList(CompareKind kind = CompareKind::String, Compare compare = {})
      : kind_(kind), compare_(std::move(compare)) {}

  // A copy has no current item, since the source's position cannot carry over.
  SortedList(const SortedList& other) : kind_(other.kind_), compare_(other.compare_), items_(other.items_) {}
  SortedList& operator=(const SortedList& other) {
    if (this != &other) {
      kind_ = other.kind_;
      compare_ = other.compare_;
      items_ = other.items_;
      hasCurrent_ = false;
    }
    return *this;
  }
  // Moving keeps the position (list nodes move with the list); the source is left empty.
  SortedList(SortedList&& other) noexcept
      : kind_(other.kind_), compare_(std::move(other.compare_)), items_(std::move(other.items_)),
        current_(other.current_), hasCurrent_(other.hasCurrent_) {
    other.Clear();
  }
  SortedList& operator=(SortedList&& other) noexcept {
    if (this != &other) {
      kind_ = other.kind_;
      compare_ = std::move(other.compare_);
      items_ = std::move(other.items_);
      current_ = other.current_;
      hasCurrent_ = other.hasCurrent_;
      other.Clear();
    }
    return *this;
  }

  // The inserted item becomes the current one. Without a current item,
  // AfterCurrent appends and BeforeCurrent prepends. Returns false, leaving
  // the list as it was, when memory for the item cannot be had.
  bool Insert(const Item& item, InsertMode mode) {
    try {
      current_ = items_.insert(PositionFor(item, mode), item);
      hasCurrent_ = true;
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

  size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }
  const Item& Head() const { return items_.front(); }
  const Item& Tail() const { return items_.back(); }

  // Moving the current item; each returns false when there is none to go to.
  bool First() { return SetCurrent(items_.begin()); }
  bool Last() { return items_.empty() ? false : SetCurrent(std::prev(items_.end())); }
  bool Next() {
    if (!hasCurrent_) return false;
    return SetCurrent(std::next(current_));
  }
  bool Previous() {
    if (!hasCurrent_ || current_ == items_.begin()) return false;
    return SetCurrent(std::prev(current_));
  }
  bool HasCurrent() const { return hasCurrent_; }
  const Item& Current() const { return *current_; }

  void Clear() {
    items_.clear();
    hasCurrent_ = false;
  }

  int CompareItems(const Item& a, const Item& b) const {
    if (compare_) return compare_(a, b);
    if constexpr (std::is_arithmetic_v<Item>) {
      switch (kind_) {
        case CompareKind::UnsignedByte: return Order(static_cast<uint8_t>(a), static_cast<uint8_t>(b));
        case CompareKind::SignedByte: return Order(static_cast<int8_t>(a), static_cast<int8_t>(b));
        case CompareKind::SignedWord: return Order(static_cast<int16_t>(a), static_cast<int16_t>(b));
        case CompareKind::SignedLong: return Order(static_cast<int32_t>(a), static_cast<int32_t>(b));
        case CompareKind::UnsignedWord: return Order(static_cast<uint16_t>(a), static_cast<uint16_t>(b));
        default: return Order(static_cast<double>(a), static_cast<double>(b));
      }
    } else {
      // Byte-wise: code page 437 bytes compare unsigned.
      const std::string& x = a;
      const std::string& y = b;
      return x.compare(y) < 0 ? -1 : (x == y ? 0 : 1);
    }
  }

 private:
  template <typename T>
  static int Order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
  }

  bool SetCurrent(typename std::list<Item>::iterator position) {
    if (position == items_.end()) return false;
    current_ = position;
    hasCurrent_ = true;
    return true;
  }

  typename std::list<Item>::iterator PositionFor(const Item& item, InsertMode mode) {
    switch (mode) {
      case InsertMode::Front: return items_.begin();
      case InsertMode::End: return items_.end();
      case InsertMode::AfterCurrent: return hasCurrent_ ? std::next(current_) : items_.end();
      case InsertMode::BeforeCurrent: return hasCurrent_ ? current_ : items_.begin();
      default:
        for (auto it = items_.begin(); it != items_.end(); ++it)
          if (CompareItems(*it, item) >= 0) return it;
        return items_.end();
    }
  }

  CompareKind kind_;
  Compare compare_;
  std::list<Item> items_;
  typename std::list<Item>::iterator current_{};
  bool hasCurrent_ = false;
};

}  // namespace textutil
