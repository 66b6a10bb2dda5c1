// An owner for the engine's linked lists (mask lists, member directories):
// the list is released by its own Free function however the scope is left.
#pragma once
#include <utility>

template <typename List, void (*Free)(List&)>
class ListOwner {
 public:
  ListOwner() = default;
  ~ListOwner() { Free(list_); }
  ListOwner(const ListOwner&) = delete;
  ListOwner& operator=(const ListOwner&) = delete;
  ListOwner(ListOwner&& other) noexcept : list_(std::exchange(other.list_, List{})) {}
  ListOwner& operator=(ListOwner&& other) noexcept {
    if (this != &other) {
      Free(list_);
      list_ = std::exchange(other.list_, List{});
    }
    return *this;
  }

  // The list itself, for the engine's calls that take one.
  List& Get() { return list_; }
  const List& Get() const { return list_; }
  operator List&() { return list_; }
  operator const List&() const { return list_; }
  List* operator->() { return &list_; }
  const List* operator->() const { return &list_; }

 private:
  List list_{};
};
